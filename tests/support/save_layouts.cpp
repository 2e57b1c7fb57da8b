/*
 * Lists the save layouts and works out, from the host image alone, what a file saved in each must
 * hold. For modes other than RGB, expectedPicture chains the two helpers: fileIndexOf gives the
 * index stored for a pixel and colourOfIndex the colour of that index, so the loss of gray levels
 * at 4 bits is part of the expected result.
 */
#include "support/save_layouts.h"

namespace zqtest {

const std::vector<SaveLayout>& allSaveLayouts()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // No entry joins OS/2 with RLE, and the RLE entries have 4 or 8 bits.
    static const std::vector<SaveLayout> layouts = {
        {"bitmap", MODE_BITMAP, 0, {false, 1, false}},
        {"bitmap OS/2", MODE_BITMAP, 0, {true, 1, false}},
        {"gray", MODE_GRAY, 0, {false, 8, false}},
        {"gray RLE8", MODE_GRAY, 0, {false, 8, true}},
        {"gray OS/2", MODE_GRAY, 0, {true, 8, false}},
        {"gray 4 bits", MODE_GRAY, 0, {false, 4, false}},
        {"gray 4 bits RLE4", MODE_GRAY, 0, {false, 4, true}},
        {"gray 4 bits OS/2", MODE_GRAY, 0, {true, 4, false}},
        {"12 entries at 4 bits", MODE_INDEXED, 12, {false, 4, false}},
        {"12 entries RLE4", MODE_INDEXED, 12, {false, 4, true}},
        {"12 entries at 4 bits OS/2", MODE_INDEXED, 12, {true, 4, false}},
        {"12 entries at 8 bits", MODE_INDEXED, 12, {false, 8, false}},
        {"12 entries RLE8", MODE_INDEXED, 12, {false, 8, true}},
        {"12 entries at 8 bits OS/2", MODE_INDEXED, 12, {true, 8, false}},
        {"200 entries", MODE_INDEXED, 200, {false, 8, false}},
        {"200 entries RLE8", MODE_INDEXED, 200, {false, 8, true}},
        {"200 entries OS/2", MODE_INDEXED, 200, {true, 8, false}},
        {"RGB", MODE_RGB, 0, {false, 24, false}},
        {"RGB OS/2", MODE_RGB, 0, {true, 24, false}},
    };
    return layouts;
}

uint8_t fileIndexOf(const zq::Image& image, const SaveLayout& layout, int32_t x, int32_t y)
{
    if (image.mode == MODE_BITMAP)
        return zq::bitmapPixel(image, x, y);
    // One byte a pixel is assumed, so RGB images must not come here; expectedPicture handles them
    // apart.
    uint8_t value = image.row(y)[x];
    return image.mode == MODE_GRAY && layout.choice.bitCount == 4 ? value >> 4 : value;
}

Rgb colourOfIndex(const zq::Image& image, const SaveLayout& layout, uint8_t index)
{
    if (image.mode == MODE_BITMAP)
        return index ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    if (image.mode == MODE_GRAY) {
        // Multiplying by 17 spreads 0 to 15 evenly over 0 to 255. A gray of 183 is stored as 183
        // >> 4 = 11 and comes back as 187.
        uint8_t level = layout.choice.bitCount == 4 ? (uint8_t)(index * 17) : index;
        return Rgb{level, level, level};
    }
    return Rgb{image.red[index], image.green[index], image.blue[index]};
}

RgbPicture expectedPicture(const zq::Image& image, const SaveLayout& layout)
{
    RgbPicture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize((size_t)image.width * (size_t)image.height * 3);
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t* out = picture.rgb.data() + 3 * ((size_t)y * image.width + x);
            if (image.mode == MODE_RGB) {
                // RGB pixels have no index, so the bytes are taken straight from the row, with
                // blue and red swapped.
                const uint8_t* bgr = image.row(y) + 3 * x;
                out[0] = bgr[2];
                out[1] = bgr[1];
                out[2] = bgr[0];
            } else {
                Rgb colour = colourOfIndex(image, layout, fileIndexOf(image, layout, x, y));
                out[0] = colour.red;
                out[1] = colour.green;
                out[2] = colour.blue;
            }
        }
    }
    return picture;
}

}  // namespace zqtest
