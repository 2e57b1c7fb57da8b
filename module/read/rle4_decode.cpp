// decodeRle4Row: the runs of an RLE4 stream, two 4-bit pixels a byte, into
// a line of one pixel a byte.
//
//   n v            n pixels alternating v's high and low nibble, high first
//   0 k b1..bm     k pixels from m = ceil(k / 2) bytes, high nibble first;
//                  one pad byte when m is odd (k mod 4 is 1 or 2)
#include "read/rle_decode.h"

#include <string.h>

#include "bmp/format_info.h"
#include "read/nibble_pairs.h"
#include "read/rle_stream.h"

static inline void storeRun4(RleLine* row, uint8_t count, uint8_t value);
static inline void storeAbsolute4(RleLine* row, uint8_t count);

void decodeRle4Row(InstanceState* inst, uint8_t* line)
{
    // A record without a colour table (colorsUsed 0) takes the values as
    // gray levels, as the plain 4-bit rows do.
    decodeRleRow(inst, line, nibblePairsOf(formatInfoOf(inst->params)), storeRun4, storeAbsolute4);
}

// The run's pixels repeat the pair high, low; eight of them make the
// pattern of one 8-byte store, and since eight is even every store starts
// on a high nibble.
static inline void storeRun4(RleLine* row, uint8_t count, uint8_t value)
{
    uint16_t pairBits;
    memcpy(&pairBits, row->pairs->pixels[value], 2);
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
        const uint8_t* pair = row->pairs->pixels[nextStreamByte(row)];
        if (2 * i + 1 < kept)
            memcpy(at + 2 * i, pair, 2);
        else if (2 * i < kept)
            at[2 * i] = pair[0];
    }
    if (bytes % 2 != 0)
        (void)nextStreamByte(row);
}
