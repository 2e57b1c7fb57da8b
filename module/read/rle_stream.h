// What the RLE8 and RLE4 decoders share: the row being filled, the stream's
// escapes and position, and the end of the file.
#ifndef MODULE_READ_RLE_STREAM_H
#define MODULE_READ_RLE_STREAM_H

#include <stdint.h>
#include <string.h>

#include "bmp/file_io.h"
#include "entry/instance_state.h"

// The line being decoded. Only the pixels left of the image width are
// written, so the column never passes the width and always fits the
// 16-bit column fields.
struct RleLine {
    InstanceState* inst;
    uint8_t* line;      // lineBytes bytes, cleared before decoding
    int32_t x;          // column of the next pixel, 0 to limit
    int32_t limit;      // pixels the line takes: the image width
    int32_t lineBytes;  // bytes of the line, at least limit
    uint8_t scale;      // each RLE4 value is stored times this: 1, or 17 for gray levels
    bool ended;         // the file yielded no more bytes
};

// An encoded run: count pixels made from value.
typedef void (*RleRunProc)(RleLine* row, uint8_t count, uint8_t value);
// An absolute run: reads the run's bytes and its pad byte, stores count pixels.
typedef void (*RleAbsoluteProc)(RleLine* row, uint8_t count);

// Clears the line and, when the stream is at this row, decodes it: the
// escapes here, the runs through the two procedures.
void decodeRleRow(InstanceState* inst, uint8_t* line, uint8_t scale, RleRunProc run, RleAbsoluteProc absolute);

// The stream's next byte; at the end of the file 0, with ended set. A short
// read gives 0, so only a 0 needs the look at result; the decoders read
// nothing more once a read fell short, so an ERR_READ there is this one.
inline uint8_t nextStreamByte(RleLine* row)
{
    if (row->ended)
        return 0;
    uint8_t byte = readByte(row->inst);
    if (byte == 0 && row->inst->result == ERR_READ)
        row->ended = true;
    return byte;
}

// Of count pixels from the column on, those left of the width; the rest
// are dropped.
inline int32_t pixelsKept(const RleLine* row, int32_t count)
{
    int32_t room = row->limit - row->x;
    return count < room ? count : room;
}

// Stores the first kept bytes of pattern (8 bytes as they lie in memory,
// kept at most 8) at the column and moves past them, in one 8-byte store
// where the line has 8 bytes there. The bytes after the kept ones are
// written as 0, which they still are: the column only moves right, and
// the line was cleared.
inline void storeShortRun(RleLine* row, uint64_t pattern, int32_t kept)
{
    // Byte i of the mask is 0xFF for i below kept, 0 from there on.
    static const uint8_t MASK_BYTES[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    uint8_t* at = row->line + row->x;
    if (row->lineBytes - row->x >= 8) {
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
    row->x += kept;
}

#endif  // MODULE_READ_RLE_STREAM_H
