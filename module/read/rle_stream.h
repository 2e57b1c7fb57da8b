// What the RLE8 and RLE4 decoders share: the row being filled, the stream's
// escapes and position, and the end of the file.
#ifndef MODULE_READ_RLE_STREAM_H
#define MODULE_READ_RLE_STREAM_H

#include <stdint.h>

#include "entry/instance_state.h"

// The line being decoded. Only the pixels left of the image width are
// written, so the column never passes the width and always fits the
// 16-bit column fields.
struct RleLine {
    InstanceState* inst;
    uint8_t* line;   // lineBytes bytes, cleared before decoding
    int32_t x;       // column of the next pixel, 0 to limit
    int32_t limit;   // pixels the line takes: the image width
    uint8_t scale;   // each RLE4 value is stored times this: 1, or 17 for gray levels
    bool ended;      // the file yielded no more bytes
};

// An encoded run: count pixels made from value.
typedef void (*RleRunProc)(RleLine* row, uint8_t count, uint8_t value);
// An absolute run: reads the run's bytes and its pad byte, stores count pixels.
typedef void (*RleAbsoluteProc)(RleLine* row, uint8_t count);

// Clears the line and, when the stream is at this row, decodes it: the
// escapes here, the runs through the two procedures.
void decodeRleRow(InstanceState* inst, uint8_t* line, uint8_t scale, RleRunProc run, RleAbsoluteProc absolute);

// The stream's next byte; at the end of the file 0, with ended set.
uint8_t nextStreamByte(RleLine* row);

// Stores one pixel and moves right; a pixel past the width is dropped.
inline void storePixel(RleLine* row, uint8_t value)
{
    if (row->x < row->limit) {
        row->line[row->x] = value;
        ++row->x;
    }
}

#endif  // MODULE_READ_RLE_STREAM_H
