// Seeded images for save tests: rows of noise, flat areas, long runs and
// all-zero rows in every colour mode, with palettes whose planned colour
// table is known.
#ifndef TESTS_SUPPORT_TEST_IMAGES_H
#define TESTS_SUPPORT_TEST_IMAGES_H

#include <cstdint>

#include "images/image.h"

namespace zqtest {

// An indexed image uses the indices 0 to paletteEntries - 1 only; its
// palette has black at 0, white at 1, distinct colours that are neither up
// to paletteEntries - 1 and black after that, so planning gives it exactly
// paletteEntries table entries (at least 2). Gray and RGB images use every
// value; bitmap images both bits.
zq::Image makeTestImage(int16_t mode, int32_t width, int32_t height, uint32_t seed, int paletteEntries = 16);

// Palette of an indexed image as makeTestImage gives it.
void setTestPalette(zq::Image& image, int paletteEntries, uint32_t seed);

}  // namespace zqtest

#endif  // TESTS_SUPPORT_TEST_IMAGES_H
