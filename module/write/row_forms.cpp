// packRow4 and encodeCompressedRow: buffer rows in their file forms.
//
// 4-bit rows come from indexed images (palette indices, one a byte) or from
// gray images saved at 4 bits (gray levels 0..255, of which the high nibble
// is the index into the 16-level gray table).
#include "write/row_forms.h"

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bmp/bmp_layout.h"
#include "write/rle_encode.h"

static uint8_t fillIndexOf(const InstanceState* inst);
static uint8_t fourBitValueOf(uint8_t pixel, bool gray, uint8_t fill);
static inline uint64_t loadEightPixels(const uint8_t* pixels);
static uint64_t substituteFill(uint64_t pixels, uint8_t fill);
static uint32_t packEightNibbles(uint64_t nibbles);
static void storeEightBytes(uint8_t* bytes, uint64_t value);

#if defined(__SSE2__)
static int32_t packGroupsOf32(const uint8_t* row, int32_t width, bool gray, uint8_t fill, uint8_t* packed);
#endif

const uint64_t LOW_NIBBLES = 0x0F0F0F0F0F0F0F0Fu;
const uint64_t EVERY_BYTE = 0x0101010101010101u;

void packRow4(const InstanceState* inst, const FormatInfo* info, const uint8_t* row, uint8_t* packed)
{
    const bool gray = inst->params->colorMode == MODE_GRAY;
    const uint8_t fill = fillIndexOf(inst);
    const int32_t width = info->width;
    int32_t x = 0;
    int32_t out = 0;
#if defined(__SSE2__)
    x = packGroupsOf32(row, width, gray, fill, packed);
    out = x / 2;
#endif
    // Sixteen pixels at a time as two 64-bit words, pixel i in bits 8i to
    // 8i+7 (the byte order of the code, not of the machine's), packed into
    // one word of eight bytes.
    for (; x + 16 <= width; x += 16, out += 8) {
        uint64_t first = loadEightPixels(row + x);
        uint64_t second = loadEightPixels(row + x + 8);
        if (gray) {
            first = (first >> 4) & LOW_NIBBLES;
            second = (second >> 4) & LOW_NIBBLES;
        } else {
            first = substituteFill(first, fill);
            second = substituteFill(second, fill);
        }
        storeEightBytes(packed + out, packEightNibbles(first) | (uint64_t)packEightNibbles(second) << 32);
    }
    for (; x < width; x += 2) {
        uint8_t left = fourBitValueOf(row[x], gray, fill);
        // The last pixel of an odd width has no partner in the row; only
        // the width's pixels are read, never the line's padding.
        uint8_t right = x + 1 < width ? fourBitValueOf(row[x + 1], gray, fill) : 0;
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

// A pixel of a 4-bit row as its nibble: a gray level's high nibble, the
// gray table's 16 levels; an index as it is, or the fill when it is 16 or
// more.
static uint8_t fourBitValueOf(uint8_t pixel, bool gray, uint8_t fill)
{
    if (gray)
        return (uint8_t)(pixel >> 4);
    return pixel < 16 ? pixel : fill;
}

// Compilers make one load of the eight shifts on a little-endian machine.
static inline uint64_t loadEightPixels(const uint8_t* pixels)
{
    return (uint64_t)pixels[0] | (uint64_t)pixels[1] << 8 | (uint64_t)pixels[2] << 16 |
           (uint64_t)pixels[3] << 24 | (uint64_t)pixels[4] << 32 | (uint64_t)pixels[5] << 40 |
           (uint64_t)pixels[6] << 48 | (uint64_t)pixels[7] << 56;
}

// fourBitValueOf for eight indices at once: every byte of 16 or more
// becomes the fill, without a branch.
static uint64_t substituteFill(uint64_t pixels, uint8_t fill)
{
    // 0x80 in each byte whose high nibble is not 0: adding 0x7F to that
    // nibble, moved down, carries into bit 7 and never out of the byte.
    uint64_t tooLarge = (((pixels >> 4) & LOW_NIBBLES) + 0x7F * EVERY_BYTE) & 0x80 * EVERY_BYTE;
    uint64_t mask = (tooLarge >> 7) * 0xFF;
    return (pixels & ~mask) | (fill * EVERY_BYTE & mask);
}

// Eight nibbles, one a byte, into four bytes of two, the even pixel high:
// each pair first meets in the low byte of its 16 bits, then the pairs
// close up.
static uint32_t packEightNibbles(uint64_t nibbles)
{
    uint64_t pairs = ((nibbles << 4) | (nibbles >> 8)) & 0x00FF00FF00FF00FFu;
    pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFu;
    return (uint32_t)(pairs | pairs >> 16);
}

// And one store of these eight.
static void storeEightBytes(uint8_t* bytes, uint64_t value)
{
    bytes[0] = (uint8_t)value;
    bytes[1] = (uint8_t)(value >> 8);
    bytes[2] = (uint8_t)(value >> 16);
    bytes[3] = (uint8_t)(value >> 24);
    bytes[4] = (uint8_t)(value >> 32);
    bytes[5] = (uint8_t)(value >> 40);
    bytes[6] = (uint8_t)(value >> 48);
    bytes[7] = (uint8_t)(value >> 56);
}

#if defined(__SSE2__)
// Where the processor has 16-byte registers, 32 pixels at a time: the same
// substitution and packing as for the words, two pixels a 16-bit lane,
// closed up by a saturating pack that meets no value above 255. Returns
// the pixels packed, a multiple of 32.
static int32_t packGroupsOf32(const uint8_t* row, int32_t width, bool gray, uint8_t fill, uint8_t* packed)
{
    const __m128i lowNibbles = _mm_set1_epi8(0x0F);
    const __m128i highNibbles = _mm_set1_epi8((char)0xF0);
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i fills = _mm_set1_epi8((char)fill);
    const __m128i zero = _mm_setzero_si128();
    int32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        __m128i halves[2];
        for (int half = 0; half < 2; ++half) {
            __m128i pixels = _mm_loadu_si128((const __m128i*)(row + x + 16 * half));
            if (gray) {
                pixels = _mm_and_si128(_mm_srli_epi16(pixels, 4), lowNibbles);
            } else {
                __m128i small = _mm_cmpeq_epi8(_mm_and_si128(pixels, highNibbles), zero);
                pixels = _mm_or_si128(_mm_and_si128(small, pixels), _mm_andnot_si128(small, fills));
            }
            // Lane j: pixel 2j in its low byte, 2j+1 in its high byte.
            __m128i pairs = _mm_or_si128(_mm_slli_epi16(pixels, 4), _mm_srli_epi16(pixels, 8));
            halves[half] = _mm_and_si128(pairs, lowBytes);
        }
        _mm_storeu_si128((__m128i*)(packed + x / 2), _mm_packus_epi16(halves[0], halves[1]));
    }
    return x;
}
#endif
