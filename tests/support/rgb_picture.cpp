/*
 * Turns host images into plain RGB and finds the first pixel where two such pictures differ.
 * renderRgb picks the conversion by mode for each pixel, and firstDifference then compares
 * pictures without knowing the mode they came from.
 */
#include "support/rgb_picture.h"

#include <sstream>

namespace zqtest {

RgbPicture renderRgb(const zq::Image& image)
{
    RgbPicture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize((size_t)image.width * (size_t)image.height * 3);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            // The cast comes before the multiplication, so the offset is computed in size_t rather
            // than 32 bits.
            uint8_t* out = picture.rgb.data() + 3 * ((size_t)y * image.width + x);
            switch (image.mode) {
            case MODE_BITMAP: {
                uint8_t level = zq::bitmapPixel(image, x, y) ? 0 : 255;
                out[0] = out[1] = out[2] = level;
                break;
            }
            case MODE_GRAY:
                out[0] = out[1] = out[2] = row[x];
                break;
            case MODE_INDEXED:
                // The pixel is an index into three separate arrays, one for each colour.
                out[0] = image.red[row[x]];
                out[1] = image.green[row[x]];
                out[2] = image.blue[row[x]];
                break;
            // Any mode not named above is read as three bytes a pixel in blue, green, red order.
            default:
                out[0] = row[3 * x + 2];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x];
                break;
            }
        }
    }
    return picture;
}

// Scans from the top row down and left to right, and stops at the first pixel that differs.
std::string firstDifference(const RgbPicture& actual, const RgbPicture& expected)
{
    std::ostringstream out;
    // Sizes must match before pixels are read, because at() checks no bounds and the loops use the
    // size of actual for both.
    if (actual.width != expected.width || actual.height != expected.height) {
        out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
            << expected.height;
        return out.str();
    }
    for (int32_t y = 0; y < actual.height; ++y) {
        for (int32_t x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.at(x, y);
            const uint8_t* e = expected.at(x, y);
            if (a[0] != e[0] || a[1] != e[1] || a[2] != e[2]) {
                // Without the casts the stream would print the uint8_t values as characters.
                out << "pixel (" << x << ", " << y << ") is " << (int)a[0] << "," << (int)a[1] << "," << (int)a[2]
                    << ", expected " << (int)e[0] << "," << (int)e[1] << "," << (int)e[2];
                return out.str();
            }
        }
    }
    return {};
}

}  // namespace zqtest
