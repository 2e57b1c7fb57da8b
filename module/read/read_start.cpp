// Read start: describes the file's image to the host, plans the chunks and
// obtains the buffers rows are delivered in.
//
// Reads the FormatInfo record (filling it from the file when the host holds
// none); writes the image description of FormatParams and the row sizes,
// chunk plan, buffers and counters of the InstanceState.
#include "bmp/bmp_layout.h"
#include "bmp/file_io.h"
#include "bmp/format_info.h"
#include "entry/handlers.h"
#include "read/header.h"
#include "read/palette.h"
#include "read/readable.h"
#include "read/row_order.h"

enum {
    // One pixel per metre in the host's 16.16 dots per inch.
    RESOLUTION_UNITS_PER_PIXEL_PER_METER = 1665,
    // Resolutions reach the host rounded to eighths of a dot per inch.
    RESOLUTION_STEP = 0x2000,
};

static void planRowSizes(InstanceState* inst, const FormatInfo* info);
static void describeImage(InstanceState* inst, const FormatInfo* info);
static void invertIfBitOneIsBrighter(InstanceState* inst);
static int32_t roundedResolution(int32_t resolution);
static void allocateBuffers(InstanceState* inst);
static void releaseBuffers(InstanceState* inst);
static void lockBuffers(InstanceState* inst);

void onReadStart(InstanceState* inst)
{
    FormatParams* params = inst->params;
    params->pixelData = nullptr;

    // A record the host already holds is the file's description: its
    // headers are not read again.
    if (params->formatInfo == nullptr) {
        if (ensureFormatInfo(inst) != RESULT_OK)
            return;
        inst->result = parseHeader(inst);
        if (inst->result != RESULT_OK)
            return;
    }
    FormatInfo* info = formatInfoOf(params);

    inst->result = loadPalette(inst);
    if (inst->result == RESULT_OK)
        planRowSizes(inst, info);
    if (inst->result == RESULT_OK)
        inst->result = checkReadable(info, inst->lineBytes);
    if (inst->result == RESULT_OK)
        inst->rowsPerChunk = rowsPerChunkFor(inst->lineBytes, imageRowsOf(info));
    inst->invertBits = 0;
    if (inst->result == RESULT_OK)
        describeImage(inst, info);

    // Only 4-bit plain rows pass through a scratch row; a non-zero value
    // tells row reading that it exists.
    if (!(info->bitCount == 4 && info->compression == BI_RGB))
        inst->packedLineBytes = 0;

    if (inst->result == RESULT_OK)
        allocateBuffers(inst);
    if (inst->result == RESULT_OK)
        inst->result = seekTo(params->fileHandle, (int32_t)info->bitsOffset);

    if (inst->result != RESULT_OK)
        releaseBuffers(inst);
    else
        lockBuffers(inst);

    inst->rowsDone = 0;
    inst->rleRow = 0;
    inst->rleX = 0;
    inst->rleResumeRow = 0;
    inst->rleResumeX = 0;
}

// The file row for the file's own depth; the buffer row is the same but
// for 4 bits, which the host receives one pixel a byte.
static void planRowSizes(InstanceState* inst, const FormatInfo* info)
{
    inst->packedLineBytes = paddedRowBytes(info->width, info->bitCount);
    if (info->bitCount == 4)
        inst->lineBytes = paddedRowBytes(info->width, 8);
    else
        inst->lineBytes = inst->packedLineBytes;
}

static void describeImage(InstanceState* inst, const FormatInfo* info)
{
    FormatParams* params = inst->params;
    params->planeFirst = 0;
    if (info->bitCount == 24) {
        params->colorMode = MODE_RGB;
        params->sampleDepth = 8;
        params->planeCount = 3;
        params->planeLast = 2;
        params->sampleStride = 3;
        params->planeStride = 1;
        // The buffer keeps the file's blue, green, red order.
        params->planeOrder[0] = 2;
        params->planeOrder[1] = 1;
        params->planeOrder[2] = 0;
    } else {
        params->colorMode = info->bitCount == 1 ? (int16_t)MODE_BITMAP : (int16_t)MODE_INDEXED;
        params->sampleDepth = info->bitCount == 1 ? 1 : 8;
        params->planeCount = 1;
        params->planeLast = 0;
        params->sampleStride = 1;
    }
    if (info->bitCount == 1)
        invertIfBitOneIsBrighter(inst);

    // The rest of the description is written even for a mode the host does
    // not take, so the host can tell what the file holds.
    if (!(params->acceptedModes & (uint16_t)(1u << params->colorMode)))
        inst->result = ERR_BAD_PARAMS;

    int32_t rows = imageRowsOf(info);
    params->imageRows = (int16_t)rows;
    params->imageCols = (int16_t)info->width;
    params->areaLeft = 0;
    params->areaRight = (int16_t)info->width;

    // A file without a resolution (0, or any OS/2 file) keeps the host's.
    if (info->xPixelsPerMeter != 0)
        params->resolutionH =
            (int32_t)((uint32_t)info->xPixelsPerMeter * (uint32_t)RESOLUTION_UNITS_PER_PIXEL_PER_METER);
    if (info->yPixelsPerMeter != 0)
        params->resolutionV =
            (int32_t)((uint32_t)info->yPixelsPerMeter * (uint32_t)RESOLUTION_UNITS_PER_PIXEL_PER_METER);
    params->resolutionH = roundedResolution(params->resolutionH);
    params->resolutionV = roundedResolution(params->resolutionV);

    params->lineStride = inst->lineBytes;
}

// In the host's bitmaps a 0 bit is white. When bit value 1 is the brighter
// entry (by red + green + blue), the rows are complemented as they are read
// and the two entries exchanged, so the host sees the same picture with
// the brighter colour at 0. Equal sums keep the file's bits.
static void invertIfBitOneIsBrighter(InstanceState* inst)
{
    FormatParams* params = inst->params;
    int sum0 = params->paletteRed[0] + params->paletteGreen[0] + params->paletteBlue[0];
    int sum1 = params->paletteRed[1] + params->paletteGreen[1] + params->paletteBlue[1];
    if (sum1 <= sum0)
        return;
    inst->invertBits = 1;
    uint8_t* arrays[3] = {params->paletteRed, params->paletteGreen, params->paletteBlue};
    for (uint8_t* entries : arrays) {
        uint8_t first = entries[0];
        entries[0] = entries[1];
        entries[1] = first;
    }
}

// To the nearest eighth of a dot per inch, halves upwards, in unsigned
// 32-bit arithmetic as the host's values wrap.
static int32_t roundedResolution(int32_t resolution)
{
    uint32_t units = (uint32_t)resolution + RESOLUTION_STEP / 2;
    return (int32_t)(units & ~(uint32_t)(RESOLUTION_STEP - 1));
}

// The chunk plan keeps lineBytes x rowsPerChunk within 65536 bytes.
static void allocateBuffers(InstanceState* inst)
{
    HostBufferServices* services = inst->params->bufferServices;
    inst->result = services->allocateBuffer(inst->lineBytes * inst->rowsPerChunk, &inst->chunkBuffer);
    if (inst->result == RESULT_OK && inst->packedLineBytes != 0)
        inst->result = services->allocateBuffer(inst->packedLineBytes, &inst->scratchBuffer);
}

// After a failure nothing was locked yet, so buffers are only freed.
static void releaseBuffers(InstanceState* inst)
{
    HostBufferServices* services = inst->params->bufferServices;
    if (inst->chunkBuffer != 0) {
        services->freeBuffer(inst->chunkBuffer);
        inst->chunkBuffer = 0;
    }
    if (inst->scratchBuffer != 0) {
        services->freeBuffer(inst->scratchBuffer);
        inst->scratchBuffer = 0;
    }
}

static void lockBuffers(InstanceState* inst)
{
    HostBufferServices* services = inst->params->bufferServices;
    inst->chunkPtr = static_cast<uint8_t*>(services->lockBuffer(inst->chunkBuffer, 1));
    inst->params->pixelData = inst->chunkPtr;
    if (inst->scratchBuffer != 0)
        inst->scratchPtr = static_cast<uint8_t*>(services->lockBuffer(inst->scratchBuffer, 1));
}
