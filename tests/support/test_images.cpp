/*
 * Builds images that are the same for the same arguments, so that a failing save can be repeated.
 * Each row draws one RowKind, is filled as a list of sample values in spans, and is then copied or
 * packed into the image. All draws come from one generator in a fixed order, so adding, dropping
 * or moving a draw changes every image that follows from a seed.
 */
#include "support/test_images.h"

#include <random>

namespace zqtest {
namespace {

enum class RowKind { noise, flat, runs, zero, sparse };

// One value a pixel; for bitmap images 0 or 1.
uint8_t valueFor(std::mt19937& random, int16_t mode, int paletteEntries)
{
    switch (mode) {
    case MODE_BITMAP: return (uint8_t)(random() & 1);
    case MODE_INDEXED: return (uint8_t)(random() % (uint32_t)paletteEntries);
    default: return (uint8_t)random();
    }
}

}  // namespace

void setTestPalette(zq::Image& image, int paletteEntries, uint32_t seed)
{
    // The changed seed keeps the palette from drawing the same numbers as the pixels.
    std::mt19937 random(seed ^ 0x5EEDu);
    image.red.fill(0);
    image.green.fill(0);
    image.blue.fill(0);
    image.red[1] = image.green[1] = image.blue[1] = 255;
    // Red alone keeps the entries apart: indices 2 to 253 give 3 to 254, then 254 gives 1 and 255
    // gives 2.
    for (int i = 2; i < paletteEntries; ++i) {
        // Levels 1..254 with the index folded in: never pure black or
        // white, and no two entries alike.
        image.red[i] = (uint8_t)(1 + i % 254);
        image.green[i] = (uint8_t)(1 + random() % 254);
        image.blue[i] = (uint8_t)(1 + (i * 7 + random()) % 254);
    }
}

zq::Image makeTestImage(int16_t mode, int32_t width, int32_t height, uint32_t seed, int paletteEntries)
{
    zq::Image image = zq::makeImage(mode, width, height);
    // The whole number goes into the upper 16 bits: seed 5 gives 77 across and 101 down.
    image.resolutionH = (int32_t)(72 + seed % 300) << 16;
    image.resolutionV = (int32_t)(96 + seed % 7) << 16;
    if (mode == MODE_INDEXED)
        setTestPalette(image, paletteEntries, seed);

    std::mt19937 random(seed);
    const int samples = mode == MODE_RGB ? 3 : 1;
    for (int32_t y = 0; y < height; ++y) {
        RowKind kind = (RowKind)(random() % 5);
        std::vector<uint8_t> values((size_t)width * (size_t)samples, 0);
        size_t at = 0;
        while (at < values.size()) {
            size_t length = 1;
            // Drawn even for rows that will be zero, before the kind is looked at.
            uint8_t value = valueFor(random, mode, paletteEntries);
            switch (kind) {
            case RowKind::noise: length = 1; break;
            case RowKind::flat: length = values.size(); break;
            case RowKind::runs: length = 1 + random() % 300; break;
            case RowKind::zero: value = 0; length = values.size(); break;
            case RowKind::sparse:
                length = 1 + random() % 12;
                // About two spans in three become zero.
                if (random() % 3 != 0)
                    value = 0;
                break;
            }
            for (size_t i = 0; i < length && at < values.size(); ++i)
                values[at++] = value;
        }
        uint8_t* row = image.row(y);
        for (int32_t x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Bits are only
            // ever added, so the row must start zeroed.
            if (mode == MODE_BITMAP) {
                if (values[(size_t)x])
                    row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
            } else {
                for (int s = 0; s < samples; ++s)
                    row[(size_t)x * samples + s] = values[(size_t)x * samples + s];
            }
        }
    }
    return image;
}

}  // namespace zqtest
