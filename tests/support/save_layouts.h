// Every layout that save planning lets through, with what each pixel of a
// host image becomes in the file: its index and its colour.
#ifndef TESTS_SUPPORT_SAVE_LAYOUTS_H
#define TESTS_SUPPORT_SAVE_LAYOUTS_H

#include <cstdint>
#include <vector>

#include "images/image.h"
#include "support/bmp_builder.h"
#include "support/rgb_picture.h"
#include "support/save_runs.h"

namespace zqtest {

struct SaveLayout {
    const char* name;
    int16_t mode;
    int paletteEntries;  // what makeTestImage gives indexed images
    SaveChoice choice;
};

// Colour mode x header kind x depth x compression, as planning allows them.
const std::vector<SaveLayout>& allSaveLayouts();

// The file index of a pixel (bitmap: the bit; gray at 4 bits: the high nibble).
uint8_t fileIndexOf(const zq::Image& image, const SaveLayout& layout, int32_t x, int32_t y);
// The colour the file's table must give that index.
Rgb colourOfIndex(const zq::Image& image, const SaveLayout& layout, uint8_t index);
// The picture a decoder of the file must show.
RgbPicture expectedPicture(const zq::Image& image, const SaveLayout& layout);

}  // namespace zqtest

#endif  // TESTS_SUPPORT_SAVE_LAYOUTS_H
