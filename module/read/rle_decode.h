// The row decoders of RLE8 (8 bits, compression 1) and RLE4 (4 bits,
// compression 2) files.
#ifndef MODULE_READ_RLE_DECODE_H
#define MODULE_READ_RLE_DECODE_H

#include <stdint.h>

#include "entry/instance_state.h"

// Fill one chunk buffer line (lineBytes bytes, one pixel a byte) with row
// rleRow of the image, reading the stream at the file's position. Every
// pixel the stream does not set is 0. Called once per row, in file order.
void decodeRle8Row(InstanceState* inst, uint8_t* line);
void decodeRle4Row(InstanceState* inst, uint8_t* line);

#endif  // MODULE_READ_RLE_DECODE_H
