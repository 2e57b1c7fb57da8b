// decodeRle8Row: the runs of an RLE8 stream, one index a pixel.
//
//   n v          n pixels of index v
//   0 k i1..ik   k indices, then one pad byte when k is odd
#include "read/rle_decode.h"

#include "read/rle_stream.h"

static inline void storeRun8(RleLine* row, uint8_t count, uint8_t value);
static inline void storeAbsolute8(RleLine* row, uint8_t count);

void decodeRle8Row(InstanceState* inst, uint8_t* line)
{
    decodeRleRow(inst, line, nullptr, storeRun8, storeAbsolute8);
}

static inline void storeRun8(RleLine* row, uint8_t count, uint8_t value)
{
    storeRun(row, value * (uint64_t)0x0101010101010101u, pixelsKept(row, count));
}

// Every byte of the run is read, also those whose pixels are dropped, so
// the stream stays in step.
static inline void storeAbsolute8(RleLine* row, uint8_t count)
{
    int32_t kept = pixelsKept(row, count);
    uint8_t* at = row->line + row->x;
    row->x += kept;
    for (int32_t i = 0; i < kept; ++i)
        at[i] = nextStreamByte(row);
    for (int32_t i = kept; i < count; ++i)
        (void)nextStreamByte(row);
    if (count % 2 != 0)
        (void)nextStreamByte(row);
}
