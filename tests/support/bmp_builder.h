// BMP files built in code for read tests: every header field can be set,
// including the wrong values a reader must refuse.
#ifndef TESTS_SUPPORT_BMP_BUILDER_H
#define TESTS_SUPPORT_BMP_BUILDER_H

#include <array>
#include <optional>
#include <vector>

#include "support/bytes.h"

namespace zqtest {

struct Rgb {
    uint8_t red, green, blue;
};

struct BmpSpec {
    bool os2 = false;                 // 12-byte core header instead of the 40-byte info header
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPixelsPerMeter = 0;
    int32_t yPixelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
    std::vector<Rgb> palette;         // written as the colour table, as many entries as given
    Bytes pixels;                     // the pixel data or RLE stream, as stored
    std::optional<uint32_t> offBits;  // default: right after the colour table
    std::optional<uint32_t> headerSize;  // default: 40 or 12
};

Bytes buildBmp(const BmpSpec& spec);

// A palette of n entries (i, 255 - i, i / 2).
std::vector<Rgb> rampPalette(size_t entries);

}  // namespace zqtest

#endif  // TESTS_SUPPORT_BMP_BUILDER_H
