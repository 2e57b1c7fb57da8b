// encodeRle8Row: one row of 8-bit pixels as RLE8 stream bytes.
//
//   count v        count = 1..255 pixels of index v
//   0 k v1..vk     k = 3..255 pixels as they stand, then 0 when k is odd
//
// Moves the output cursor (encRow, encX) to the row's first non-zero pixel,
// then writes the pixels up to its last non-zero one; the zeros after it
// are left to the decoder, which leaves 0 in every pixel not set.
#include "write/rle_encode.h"

#include "write/rle_cursor.h"
#include "write/rle_runs.h"

static const RunLimits RLE8_LIMITS = {255, 259, 1};

uint16_t encodeRle8Row(InstanceState* inst, const uint8_t* row, int32_t width, uint8_t write)
{
    RowExtent extent = findRowExtent(row, width);
    if (extent.first < 0)
        return 0;  // an all-zero row: nothing, and the cursor stays

    uint16_t count = moveCursorTo(inst, extent.first, write);
    int32_t start = inst->encX;
    count += emitRuns(inst, row + start, extent.end - start, &RLE8_LIMITS, write);
    inst->rleX = (int16_t)extent.end;
    inst->encX = (int16_t)extent.end;
    return count;
}
