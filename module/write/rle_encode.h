// The RLE8 and RLE4 row encoders. Each turns one row of the chunk buffer
// into its share of the stream and returns how many bytes that share takes;
// with write 0 they only count, and the count is the same either way.
//
// Both keep the output cursor in encRow / encX (where a decoder of the
// bytes emitted so far stores its next pixel) and rely on the caller to set
// rleRow, rleX, encRow and encX to 0 before the first row and, after every
// row, to add 1 to rleRow and set rleX to 0. Zeros at the ends of a row and
// all-zero rows emit nothing; the cursor moves over them with end-of-line
// and delta escapes at the next row that has a non-zero pixel.
#ifndef MODULE_WRITE_RLE_ENCODE_H
#define MODULE_WRITE_RLE_ENCODE_H

#include <stdint.h>

#include "entry/instance_state.h"

// row: width bytes, one palette index each; only read.
uint16_t encodeRle8Row(InstanceState* inst, const uint8_t* row, int32_t width, uint8_t write);

// row: width bytes, one pixel each, whose low 4 bits are stored. The
// encoder packs the stretch it writes into the row's first bytes, in
// counting mode too. For an odd width the byte after the last pixel may be
// read (the host's buffer padding, which hosts keep 0).
uint16_t encodeRle4Row(InstanceState* inst, uint8_t* row, int32_t width, uint8_t write);

#endif  // MODULE_WRITE_RLE_ENCODE_H
