// encodeRle4Row: one row of 4-bit pixels, one a byte in the buffer, as RLE4
// stream bytes.
//
//   count v        count pixels alternating v's high and low nibble
//   0 k b1..bm     k pixels packed two a byte, high nibble first, then 0
//                  when m = ceil(k / 2) is odd
//
// The stretch from the cursor to the last non-zero pixel is made even in
// length, packed into the row's first bytes (the caller never reads the row
// again) and cut into runs of packed bytes, so every count is even but for
// the one case below.
#include <stdint.h>

#include "write/rle_encode.h"

#include "write/rle_cursor.h"
#include "write/rle_runs.h"

static const RunLimits RLE4_LIMITS = {127, 131, 2};

enum { CURSOR_COLUMN_MAX = INT16_MAX };  // encX is a 16-bit column

uint16_t encodeRle4Row(InstanceState* inst, uint8_t* row, int32_t width, uint8_t write)
{
    RowExtent extent = findRowExtent(row, width);
    if (extent.first < 0)
        return 0;  // an all-zero row: nothing, and the cursor stays

    uint16_t count = moveCursorTo(inst, extent.first, write);
    const int32_t start = inst->encX;
    int32_t end = extent.end;

    // An odd stretch is evened on the right wherever that is safe.
    bool loneLastPixel = false;
    uint8_t lastPixel = 0;
    if ((end - start) % 2 != 0) {
        if (end < width) {
            end += 1;  // the zero right of the last non-zero pixel
        } else if (start == 0 && end + 1 <= CURSOR_COLUMN_MAX) {
            // The width is odd, so the line holds a byte after the last
            // pixel: its low 4 bits become a pixel at column width, which a
            // decoder keeps in the row's padding or drops.
            end += 1;
        } else {
            // The stretch ends at the last pixel and cannot grow: to the
            // left lies the cursor, to the right nothing of the row (for a
            // width that is a multiple of 4 not even of the line), and for
            // a width of 32767 a cursor at 32768 would not fit its 16 bits,
            // so the next row would lose its end of line. The last pixel
            // goes alone as an encoded run of 1, which decodes at its own
            // column and leaves the cursor at the width.
            loneLastPixel = true;
            lastPixel = row[end - 1];
            end -= 1;
        }
    }

    // Byte i takes pixels start + 2i and start + 2i + 1, which lie at or
    // right of it, so packing never overwrites a pixel still to be read.
    const int32_t packedBytes = (end - start) / 2;
    for (int32_t i = 0; i < packedBytes; ++i) {
        uint8_t left = row[start + 2 * i] & 15;
        uint8_t right = row[start + 2 * i + 1] & 15;
        row[i] = (uint8_t)(left << 4 | right);
    }
    count += emitRuns(inst, row, packedBytes, &RLE4_LIMITS, write);

    if (loneLastPixel) {
        count += emitPair(inst, write, 1, (uint8_t)((lastPixel & 15) << 4));
        end += 1;
    }
    inst->rleX = (int16_t)end;
    inst->encX = (int16_t)end;
    return count;
}
