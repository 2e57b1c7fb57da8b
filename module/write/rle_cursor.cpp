// The row extent, the cursor move and the emitting shared by the RLE8 and
// RLE4 row encoders.
//
//   0 0        end of line: next row, column 0
//   0 2 dx dy  delta: dx columns right and dy rows on, each at most 255
//
// Reads rleRow and the output cursor encRow / encX of the InstanceState,
// and moves the cursor. Columns are pixels for both encoders.
#include "write/rle_cursor.h"

#include "bmp/bmp_layout.h"
#include "bmp/file_io.h"

enum { DELTA_STEP_MAX = 255 };

// A delta is worth its four bytes only for a gap of this many columns; a
// smaller gap on the same row is written as zero pixels.
enum { DELTA_MIN_COLUMNS = 4 };

RowExtent findRowExtent(const uint8_t* row, int32_t width)
{
    RowExtent extent = {-1, 0};
    int32_t first = 0;
    while (first < width && row[first] == 0)
        ++first;
    if (first >= width)
        return extent;
    int32_t last = width - 1;
    while (row[last] == 0)
        --last;
    extent.first = first;
    extent.end = last + 1;
    return extent;
}

uint16_t moveCursorTo(InstanceState* inst, int32_t first, uint8_t write)
{
    uint16_t count = 0;
    const int32_t row = inst->rleRow;
    int32_t encRow = inst->encRow;
    int32_t encX = inst->encX;

    // No escape moves left: a row that starts left of the cursor begins
    // with an end of line.
    if (first < encX) {
        count += emitPair(inst, write, RLE_ESCAPE, RLE_END_OF_LINE);
        ++encRow;
        encX = 0;
    }
    while (encRow + 1 < row || first - encX >= DELTA_MIN_COLUMNS || (row > encRow && first > encX)) {
        int32_t dy = row - encRow < DELTA_STEP_MAX ? row - encRow : DELTA_STEP_MAX;
        int32_t dx = first - encX < DELTA_STEP_MAX ? first - encX : DELTA_STEP_MAX;
        count += emitPair(inst, write, RLE_ESCAPE, RLE_DELTA);
        count += emitPair(inst, write, (uint8_t)dx, (uint8_t)dy);
        encRow += dy;
        encX += dx;
    }
    // The cursor stands on the row before, at column first: an end of line
    // is shorter than a delta that would only step down.
    if (row > encRow) {
        count += emitPair(inst, write, RLE_ESCAPE, RLE_END_OF_LINE);
        encX = 0;
    }
    // From encX on, the zeros before first are written as pixels.
    inst->encRow = (int16_t)row;
    inst->encX = (int16_t)encX;
    inst->rleX = (int16_t)encX;
    return count;
}

uint16_t emitPair(InstanceState* inst, uint8_t write, uint8_t first, uint8_t second)
{
    if (write) {
        writeByte(inst, first);
        writeByte(inst, second);
    }
    return 2;
}

uint16_t emitAbsolute(InstanceState* inst, uint8_t write, uint8_t count, const uint8_t* data, int32_t dataBytes)
{
    int32_t pad = dataBytes & 1;
    if (write) {
        writeByte(inst, RLE_ESCAPE);
        writeByte(inst, count);
        writeBlock(inst, data, dataBytes);
        if (pad)
            writeByte(inst, 0);
    }
    return (uint16_t)(2 + dataBytes + pad);
}
