// What the two RLE row encoders share: the row's non-zero extent, the
// output cursor's move to a row's first pixel, and the emitting of bytes
// that counting mode leaves out.
#ifndef MODULE_WRITE_RLE_CURSOR_H
#define MODULE_WRITE_RLE_CURSOR_H

#include <stdint.h>

#include "entry/instance_state.h"

// The pixels from first to end - 1 hold every non-zero pixel of a row.
struct RowExtent {
    int32_t first;  // the first non-zero pixel; -1 for an all-zero row
    int32_t end;    // one past the last non-zero pixel
};

RowExtent findRowExtent(const uint8_t* row, int32_t width);

// Moves the output cursor from (encRow, encX) to row rleRow, at first or
// up to 3 columns left of it, with end-of-line and delta escapes; returns
// the bytes emitted. Afterwards encRow = rleRow and rleX = encX.
uint16_t moveCursorTo(InstanceState* inst, int32_t first, uint8_t write);

// A unit of two bytes: an escape, or an encoded run (count, value).
uint16_t emitPair(InstanceState* inst, uint8_t write, uint8_t first, uint8_t second);

// An absolute run of count units taking dataBytes bytes: 0, count, the
// data in one block, and a 0 that keeps the run at an even byte count.
uint16_t emitAbsolute(InstanceState* inst, uint8_t write, uint8_t count, const uint8_t* data, int32_t dataBytes);

#endif  // MODULE_WRITE_RLE_CURSOR_H
