// What one row of the chunk buffer becomes in the file, for the layouts
// whose file rows differ from the buffer rows: packed 4-bit rows, 4-bit
// gray levels, and the RLE stream.
#ifndef MODULE_WRITE_ROW_FORMS_H
#define MODULE_WRITE_ROW_FORMS_H

#include <stdint.h>

#include "bmp/format_info.h"
#include "entry/instance_state.h"

// Packs a buffer row of one pixel a byte into packedLineBytes bytes, two
// pixels a byte, high nibble first.
void packRow4(const InstanceState* inst, const FormatInfo* info, const uint8_t* row, uint8_t* packed);

// The row's share of the RLE stream (RLE8 for 8 bits, RLE4 for 4 bits),
// written when write is set; returns its bytes. The row may be changed.
uint16_t encodeCompressedRow(InstanceState* inst, const FormatInfo* info, uint8_t* row, uint8_t write);

#endif  // MODULE_WRITE_ROW_FORMS_H
