// packRow4 and encodeCompressedRow: buffer rows in their file forms.
//
// 4-bit rows come from indexed images (palette indices, one a byte) or from
// gray images saved at 4 bits (gray levels 0..255, of which the high nibble
// is the index into the 16-level gray table).
#include "write/row_forms.h"

#include <string.h>

#include "bmp/bmp_layout.h"
#include "write/rle_encode.h"

static uint8_t fillIndexOf(const InstanceState* inst);

void packRow4(const InstanceState* inst, const FormatInfo* info, const uint8_t* row, uint8_t* packed)
{
    const bool gray = inst->params->colorMode == MODE_GRAY;
    const uint8_t fill = fillIndexOf(inst);
    const int32_t width = info->width;
    int32_t out = 0;
    for (int32_t x = 0; x < width; x += 2) {
        uint8_t left = row[x];
        // The last pixel of an odd width has no partner in the row; only
        // the width's pixels are read, never the line's padding.
        uint8_t right = x + 1 < width ? row[x + 1] : 0;
        if (gray) {
            left = (uint8_t)(left >> 4);
            right = (uint8_t)(right >> 4);
        } else {
            if (left >= 16)
                left = fill;
            if (right >= 16)
                right = fill;
        }
        packed[out++] = (uint8_t)(left << 4 | right);
    }
    // The nibbles after the last pixel carry no image data; they are index
    // 0, which every table written has.
    memset(packed + out, 0, (size_t)(inst->packedLineBytes - out));
}

uint16_t encodeCompressedRow(InstanceState* inst, const FormatInfo* info, uint8_t* row, uint8_t write)
{
    if (info->bitCount == 8 && info->compression == BI_RLE8)
        return encodeRle8Row(inst, row, info->width, write);
    if (info->bitCount == 4 && info->compression == BI_RLE4) {
        if (inst->params->colorMode == MODE_GRAY) {
            // The whole line, padding included, so that the pixel an odd
            // width's evening takes from the padding is a nibble as well.
            for (int32_t x = 0; x < inst->lineBytes; ++x)
                row[x] = (uint8_t)(row[x] >> 4);
        }
        return encodeRle4Row(inst, row, info->width, write);
    }
    return 0;
}

// Pixel values of 16 or more in a 4-bit indexed row stand for the fill
// that closes the palette; they are written as the first black entry.
// Planning gives 4 bits only to palettes of at most 16 entries, which
// always hold the first black and the first white entry, so firstBlack is
// then a valid entry below 16; index 0 stands in should it ever not be.
static uint8_t fillIndexOf(const InstanceState* inst)
{
    return inst->firstBlack >= 0 && inst->firstBlack < 16 ? (uint8_t)inst->firstBlack : (uint8_t)0;
}
