// What the RLE8 and RLE4 decoders share: the unit grammar of both kinds,
// the row being filled, the position the stream keeps from row to row and
// from call to call, and the end of the file.
//
//   n v        n = 1..255: an encoded run (kind-specific)
//   0 0        end of line: the row ends, the next starts at column 0
//   0 1        end of bitmap: every later row is 0
//   0 2 dx dy  delta: dx columns right; with dy > 0 the row ends and the
//              stream goes on dy rows up, at the new column
//   0 k ...    k = 3..255: an absolute run (kind-specific)
//
// Reads and writes rleRow's companions in the InstanceState: rleX,
// rleResumeRow, rleResumeX. The stream position is the file position.
#ifndef MODULE_READ_RLE_STREAM_H
#define MODULE_READ_RLE_STREAM_H

#include <stdint.h>
#include <string.h>

#include "bmp/bmp_layout.h"
#include "bmp/file_io.h"
#include "bmp/format_info.h"
#include "entry/instance_state.h"
#include "read/nibble_pairs.h"

// The line being decoded. Only the pixels left of the image width are
// written, so the column never passes the width and always fits the
// 16-bit column fields.
struct RleLine {
    InstanceState* inst;
    uint8_t* line;             // lineBytes bytes, cleared before decoding
    int32_t x;                 // column of the next pixel, 0 to limit
    int32_t limit;             // pixels the line takes: the image width
    int32_t lineBytes;         // bytes of the line, at least limit
    const NibblePairs* pairs;  // RLE4: the two pixels of each packed byte
    bool ended;                // the file yielded no more bytes
};

// An encoded run: count pixels made from value.
typedef void (*RleRunProc)(RleLine* row, uint8_t count, uint8_t value);
// An absolute run: reads the run's bytes and its pad byte, stores count pixels.
typedef void (*RleAbsoluteProc)(RleLine* row, uint8_t count);

// Clears the line (every pixel the stream does not set is 0; the encoders
// rely on it); true when the stream is at this row. A row a delta jumped
// over, or any row after end of bitmap, is not.
bool startRleRow(InstanceState* inst, uint8_t* line);

// The stream's next byte; at the end of the file 0, with ended set. A short
// read gives 0, so only a 0 needs the look at result; the decoders read
// nothing more once a read fell short, so an ERR_READ there is this one.
inline uint8_t nextStreamByte(RleLine* row)
{
    if (row->ended)
        return 0;
    uint8_t byte = readByte(row->inst);
    if (byte == 0) [[unlikely]] {
        if (row->inst->result == ERR_READ)
            row->ended = true;
    }
    return byte;
}

// Of count pixels from the column on, those left of the width; the rest
// are dropped.
inline int32_t pixelsKept(const RleLine* row, int32_t count)
{
    int32_t room = row->limit - row->x;
    return count < room ? count : room;
}

// Stores kept pixels of a run that repeats every 8 bytes (pattern, as the
// bytes lie in memory) from the column on, and moves past them: whole
// 8-byte stores while more than eight remain, then one masked 8-byte store
// where the line has 8 bytes there. The bytes after the kept ones are
// written as 0, which they still are: the column only moves right, and the
// line was cleared. Most runs are a pixel or two; a call to memset would
// cost more.
inline void storeRun(RleLine* row, uint64_t pattern, int32_t kept)
{
    // Byte i of the mask is 0xFF for i below kept, 0 from there on.
    static const uint8_t MASK_BYTES[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    uint8_t* at = row->line + row->x;
    int32_t room = row->lineBytes - row->x;  // bytes of the line from the column on
    row->x += kept;
    if (kept > 8) [[unlikely]] {
        for (; kept > 8; kept -= 8, room -= 8, at += 8)
            memcpy(at, &pattern, 8);
    }
    if (room >= 8) [[likely]] {
        uint64_t mask;
        memcpy(&mask, MASK_BYTES + 8 - kept, 8);
        pattern &= mask;
        memcpy(at, &pattern, 8);
    } else {
        uint8_t bytes[8];
        memcpy(bytes, &pattern, 8);
        for (int32_t i = 0; i < kept; ++i)
            at[i] = bytes[i];
    }
}

// Decodes the row when the stream is at it: the escapes here, the runs
// through the two procedures. It is inline, and each decoder hands it its
// own static procedures, so that a decoder's loop calls its runs directly
// and keeps the row in registers: the stream costs a call a byte, and
// little else may. The likely and unlikely marks here and in storeRun lay
// the usual unit out without a taken branch; layouts with one measured up
// to a third slower.
static inline void decodeRleRow(InstanceState* inst, uint8_t* line, const NibblePairs* pairs, RleRunProc run,
                                RleAbsoluteProc absolute)
{
    if (!startRleRow(inst, line))
        return;

    const FormatInfo* info = formatInfoOf(inst->params);
    RleLine row;
    row.inst = inst;
    row.line = line;
    row.x = inst->rleResumeX;
    row.limit = info->width < inst->lineBytes ? info->width : inst->lineBytes;
    row.lineBytes = inst->lineBytes;
    row.pairs = pairs;
    row.ended = false;
    inst->rleResumeX = 0;
    inst->rleResumeRow = (int16_t)(inst->rleRow + 1);

    for (;;) {
        uint8_t count = nextStreamByte(&row);
        uint8_t value = nextStreamByte(&row);
        if (row.ended) [[unlikely]]
            break;
        if (count != 0) [[likely]] {
            run(&row, count, value);
            continue;
        }
        if (value == RLE_END_OF_LINE) {
            break;
        } else if (value == RLE_END_OF_BITMAP) {
            inst->rleResumeRow = RLE_ROW_AFTER_END;
            break;
        } else if (value == RLE_DELTA) {
            uint8_t dx = nextStreamByte(&row);
            uint8_t dy = nextStreamByte(&row);
            if (row.ended)
                break;
            // Pixels passed over stay 0; a move past the width lands at the
            // width, where every later pixel of the row is dropped.
            row.x = row.x + dx < row.limit ? row.x + dx : row.limit;
            if (dy != 0) {
                inst->rleResumeX = (int16_t)row.x;
                // A move above the top row is an end of bitmap; the row
                // number is kept within the 16-bit field.
                int32_t resumeRow = inst->rleRow + dy;
                inst->rleResumeRow =
                    resumeRow < RLE_ROW_AFTER_END ? (int16_t)resumeRow : (int16_t)RLE_ROW_AFTER_END;
                break;
            }
        } else {
            absolute(&row, value);
            if (row.ended)
                break;
        }
    }
    inst->rleX = (int16_t)row.x;

    // The escapes alone end a row, and a file that ends inside the stream
    // gives none: once it yields no more bytes the rest of the image is
    // taken as after end of bitmap, so nothing more is read. The short read
    // has recorded ERR_READ for this call.
    if (row.ended)
        inst->rleResumeRow = RLE_ROW_AFTER_END;
}

#endif  // MODULE_READ_RLE_STREAM_H
