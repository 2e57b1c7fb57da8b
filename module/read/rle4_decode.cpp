// decodeRle4Row: the runs of an RLE4 stream, two 4-bit pixels a byte, into
// a line of one pixel a byte.
//
//   n v            n pixels alternating v's high and low nibble, high first
//   0 k b1..bm     k pixels from m = ceil(k / 2) bytes, high nibble first;
//                  one pad byte when m is odd (k mod 4 is 1 or 2)
#include "read/rle_decode.h"

#include <string.h>

#include "bmp/format_info.h"
#include "read/rle_stream.h"

enum { NIBBLE_TO_GRAY = 17 };  // 0..15 onto 0..255

static void storeRun4(RleLine* row, uint8_t count, uint8_t value);
static void storeAbsolute4(RleLine* row, uint8_t count);

void decodeRle4Row(InstanceState* inst, uint8_t* line)
{
    // A record without a colour table (colorsUsed 0) takes the values as
    // gray levels, as the plain 4-bit rows do.
    uint8_t scale = formatInfoOf(inst->params)->colorsUsed == 0 ? (uint8_t)NIBBLE_TO_GRAY : (uint8_t)1;
    decodeRleRow(inst, line, scale, storeRun4, storeAbsolute4);
}

// The run's pixels repeat the pair high, low; eight of them make the
// pattern of one 8-byte store, and since eight is even every store starts
// on a high nibble.
static inline void storeRun4(RleLine* row, uint8_t count, uint8_t value)
{
    uint8_t pair[2] = {(uint8_t)((value >> 4) * row->scale), (uint8_t)((value & 15) * row->scale)};
    uint16_t pairBits;
    memcpy(&pairBits, pair, 2);
    storeRun(row, pairBits * (uint64_t)0x0001000100010001u, pixelsKept(row, count));
}

// Every byte of the run is read, also those whose pixels are dropped, so
// the stream stays in step.
static inline void storeAbsolute4(RleLine* row, uint8_t count)
{
    int32_t bytes = (count + 1) / 2;
    int32_t kept = pixelsKept(row, count);
    uint8_t* at = row->line + row->x;
    row->x += kept;
    for (int32_t i = 0; i < bytes; ++i) {
        uint8_t packed = nextStreamByte(row);
        if (2 * i < kept)
            at[2 * i] = (uint8_t)((packed >> 4) * row->scale);
        if (2 * i + 1 < kept)
            at[2 * i + 1] = (uint8_t)((packed & 15) * row->scale);
    }
    if (bytes % 2 != 0)
        (void)nextStreamByte(row);
}
