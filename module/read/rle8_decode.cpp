// decodeRle8Row: the runs of an RLE8 stream, one index a pixel.
//
//   n v          n pixels of index v
//   0 k i1..ik   k indices, then one pad byte when k is odd
#include "read/rle_decode.h"
#include "read/rle_stream.h"

static void storeRun8(RleLine* row, uint8_t count, uint8_t value);
static void storeAbsolute8(RleLine* row, uint8_t count);

void decodeRle8Row(InstanceState* inst, uint8_t* line)
{
    decodeRleRow(inst, line, 1, storeRun8, storeAbsolute8);
}

static void storeRun8(RleLine* row, uint8_t count, uint8_t value)
{
    for (int i = 0; i < count; ++i)
        storePixel(row, value);
}

// Every byte of the run is read, also those whose pixels are dropped, so
// the stream stays in step.
static void storeAbsolute8(RleLine* row, uint8_t count)
{
    for (int i = 0; i < count; ++i) {
        uint8_t index = nextStreamByte(row);
        if (row->ended)
            return;
        storePixel(row, index);
    }
    if (count % 2 != 0)
        (void)nextStreamByte(row);
}
