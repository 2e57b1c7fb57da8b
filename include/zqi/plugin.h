// The plug-in interface: everything a format module and its host agree on.
//
// One header for both sides. The host fills a FormatParams block (an
// AboutParams block for the about box) and calls the module's single entry
// point with a selector; the module answers through the block, through the
// result code, and by calling the host's services whose addresses the block
// carries. Memory the module keeps between calls lives in host-owned blocks
// reached through a HostHandle; pixel buffers come from HostBufferServices.
//
// The blocks use the platform's native pointer width. Every non-pointer field
// keeps the width it has on the wire of the original 16-bit interface; the
// static_asserts at the end pin those widths.
#ifndef ZQI_PLUGIN_H
#define ZQI_PLUGIN_H

#include <stdint.h>

// Calling conventions. On 32-bit Windows the entry point and the dialog
// procedures use the exported-function convention (arguments in declared
// order on the wire, removed by the callee) and the host's services the
// default callback convention (removed by the caller). Elsewhere there is
// one convention and the markers are empty.
#if defined(_WIN32) && !defined(_WIN64)
#define ZQI_EXPORT_CALL __stdcall
#define ZQI_CALLBACK_CALL __cdecl
#else
#define ZQI_EXPORT_CALL
#define ZQI_CALLBACK_CALL
#endif

// Marks the few symbols a module exports. Windows builds export through a
// module-definition file instead.
#if defined(_WIN32)
#define ZQI_MODULE_EXPORT
#elif defined(__GNUC__)
#define ZQI_MODULE_EXPORT __attribute__((visibility("default")))
#else
#define ZQI_MODULE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Selectors (argument of ENTRYPOINT1) --------------------------------
enum {
    SEL_ABOUT = 0,
    SEL_READ_PREPARE = 1,
    SEL_READ_START = 2,
    SEL_READ_CONTINUE = 3,
    SEL_READ_FINISH = 4,
    SEL_OPTIONS_PREPARE = 5,
    SEL_OPTIONS_START = 6,
    SEL_OPTIONS_CONTINUE = 7,
    SEL_OPTIONS_FINISH = 8,
    SEL_ESTIMATE_PREPARE = 9,
    SEL_ESTIMATE_START = 10,
    SEL_ESTIMATE_CONTINUE = 11,
    SEL_ESTIMATE_FINISH = 12,
    SEL_WRITE_PREPARE = 13,
    SEL_WRITE_START = 14,
    SEL_WRITE_CONTINUE = 15,
    SEL_WRITE_FINISH = 16,
    SEL_LAST = SEL_WRITE_FINISH
};

// ---- Result codes (16-bit signed) ---------------------------------------
// Besides these, a non-zero code returned by allocateBuffer reaches the
// host unchanged.
enum {
    RESULT_OK = 0,
    RESULT_CANCELED = 1,      // options not confirmed, or checkCancel asked to stop
    ERR_SEEK = -1,            // the platform failed to position the file
    ERR_READ = -19,           // a file read returned fewer bytes than asked
    ERR_WRITE = -20,          // a file write wrote fewer bytes than asked
    ERR_NO_MEMORY = -108,     // newHandle returned a null handle
    ERR_BAD_PARAMS = -30500,  // bad selector, unaccepted colour mode, unusable save request
    ERR_CANNOT_READ = -30501  // not a BMP file this module reads
};

// ---- Colour modes (16-bit, the host's numbering) ------------------------
enum {
    MODE_BITMAP = 0,   // 1 bit per pixel, first pixel in the highest bit; a set bit is black
    MODE_GRAY = 1,     // 8-bit gray levels
    MODE_INDEXED = 2,  // 8-bit indexes into the 256-entry palette
    MODE_RGB = 3       // three interleaved 8-bit samples per pixel
};

// ---- Host-owned memory ---------------------------------------------------
// A HostHandle points to the host's pointer to a block. The module reads the
// inner pointer at every use and never locks, resizes or frees the block.
// Null stands for no block.
typedef void** HostHandle;

// The host's name for a pixel buffer; opaque to the module, 0 means none.
typedef uint32_t BufferId;

// ---- Host services -------------------------------------------------------
// checkCancel: only the low 8 bits of the answer count; non-zero asks to stop.
typedef int16_t(ZQI_CALLBACK_CALL* CheckCancelProc)(void);
typedef void(ZQI_CALLBACK_CALL* ReportProgressProc)(int32_t rowsDone, int32_t rowsTotal);
typedef HostHandle(ZQI_CALLBACK_CALL* NewHandleProc)(int32_t blockBytes);

typedef int16_t(ZQI_CALLBACK_CALL* AllocateBufferProc)(int32_t bufferBytes, BufferId* idOut);
typedef void*(ZQI_CALLBACK_CALL* LockBufferProc)(BufferId id, int16_t flag);
typedef void(ZQI_CALLBACK_CALL* UnlockBufferProc)(BufferId id);
typedef void(ZQI_CALLBACK_CALL* FreeBufferProc)(BufferId id);

typedef struct HostBufferServices {
    void* hostReserved;  // not used by the module
    AllocateBufferProc allocateBuffer;  // 0 on success, else the host's error code
    LockBufferProc lockBuffer;          // the module always passes the flag 1
    UnlockBufferProc unlockBuffer;
    FreeBufferProc freeBuffer;
} HostBufferServices;

// ---- The parameter block of selectors 1 to 16 -----------------------------
// Chunk buffer rows: rows areaTop .. areaBottom-1, row areaTop first,
// lineStride bytes apart. Pixel x of 1-bit data is bit 7-(x mod 8) of byte
// x/8; of 4-bit data byte x (0..15); of 8-bit data byte x; of 24-bit data
// bytes 3x..3x+2 holding blue, green, red.
typedef struct FormatParams {
    void* hostData;                     // the host's own; never touched by the module
    CheckCancelProc checkCancel;        // before every row of read and write continue
    ReportProgressProc reportProgress;  // after every row of read, estimate and write continue
    int32_t bufferReserve;              // set to 0 by every prepare selector
    int32_t estimateLow;                // estimated file size in bytes
    int32_t estimateHigh;               // the same value
    int16_t fileHandle;                 // the open file (the platform's HFILE)
    int16_t colorMode;                  // MODE_*: of the image read, or of the image to save
    int16_t imageRows;                  // height in pixels
    int16_t imageCols;                  // width in pixels
    int16_t sampleDepth;                // bits per sample: 1 for MODE_BITMAP, else 8
    int16_t planeCount;                 // 3 for 24-bit data, else 1
    int32_t resolutionH;                // dots per inch, 16.16 fixed point
    int32_t resolutionV;
    uint8_t paletteRed[256];
    uint8_t paletteGreen[256];
    uint8_t paletteBlue[256];
    void* pixelData;                    // the chunk buffer of this call; null when no rows move
    int16_t areaTop;                    // first image row in the buffer (0 = top of the image)
    int16_t areaLeft;                   // always 0
    int16_t areaBottom;                 // one past the last image row in the buffer
    int16_t areaRight;                  // the image width
    int16_t planeFirst;                 // 0
    int16_t planeLast;                  // 2 for 24-bit data, else 0
    int16_t sampleStride;               // 3 for 24-bit data, else 1
    int32_t lineStride;                 // bytes from one buffer row to the next
    int32_t planeStride;                // bytes from one plane to the next within a pixel: 1
    int16_t planeOrder[3];              // 2, 1, 0 for 24-bit data: blue, green, red in the buffer
    uint16_t acceptedModes;             // bit n set: the host accepts colour mode n when reading
    HostHandle formatInfo;              // the module's record describing this document's file
    NewHandleProc newHandle;
    void* platform;                     // first 16-bit word: the parent window of dialogs
    HostBufferServices* bufferServices;
} FormatParams;

// ---- The parameter block of SEL_ABOUT -------------------------------------
typedef struct AboutParams {
    void* platform;  // first 16-bit word: the parent window of the about box
} AboutParams;

// ---- The module's exports --------------------------------------------------
// instanceSlot holds the handle of the module's per-document record, or null
// before the first call; resultOut receives the call's result code.
typedef int16_t(ZQI_EXPORT_CALL* EntryPointProc)(int16_t selector, void* params,
                                                 HostHandle* instanceSlot, int16_t* resultOut);
typedef int16_t(ZQI_EXPORT_CALL* WepProc)(int16_t reason);

#define ZQI_ENTRY_POINT_NAME "ENTRYPOINT1"
#define ZQI_WEP_NAME "WEP"

#ifdef __cplusplus
}  // extern "C"

// The widths every side relies on.
static_assert(sizeof(BufferId) == 4, "BufferId is 32-bit");
static_assert(sizeof(FormatParams::bufferReserve) == 4 && sizeof(FormatParams::estimateLow) == 4 &&
                  sizeof(FormatParams::estimateHigh) == 4,
              "sizes are 32-bit");
static_assert(sizeof(FormatParams::fileHandle) == 2, "file handles are 16-bit");
static_assert(sizeof(FormatParams::colorMode) == 2 && sizeof(FormatParams::imageRows) == 2 &&
                  sizeof(FormatParams::imageCols) == 2 && sizeof(FormatParams::sampleDepth) == 2 &&
                  sizeof(FormatParams::planeCount) == 2,
              "image description fields are 16-bit");
static_assert(sizeof(FormatParams::resolutionH) == 4 && sizeof(FormatParams::resolutionV) == 4,
              "resolutions are 32-bit 16.16 fixed point");
static_assert(sizeof(FormatParams::paletteRed) == 256 && sizeof(FormatParams::paletteGreen) == 256 &&
                  sizeof(FormatParams::paletteBlue) == 256,
              "palettes hold 256 entries");
static_assert(sizeof(FormatParams::areaTop) == 2 && sizeof(FormatParams::areaLeft) == 2 &&
                  sizeof(FormatParams::areaBottom) == 2 && sizeof(FormatParams::areaRight) == 2 &&
                  sizeof(FormatParams::planeFirst) == 2 && sizeof(FormatParams::planeLast) == 2 &&
                  sizeof(FormatParams::sampleStride) == 2,
              "chunk rectangle and plane fields are 16-bit");
static_assert(sizeof(FormatParams::lineStride) == 4 && sizeof(FormatParams::planeStride) == 4,
              "strides are 32-bit");
static_assert(sizeof(FormatParams::planeOrder) == 6, "plane order is three 16-bit values");
static_assert(sizeof(FormatParams::acceptedModes) == 2, "accepted modes is a 16-bit word");
#endif

#endif  // ZQI_PLUGIN_H
