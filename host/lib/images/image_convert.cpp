// Pixel-by-pixel mode changes.
#include "images/image_convert.h"

namespace zq {
namespace {

struct Colour {
    uint8_t red, green, blue;
};

// Brings a pixel of whatever mode to one red, green, blue triple, so the converters below need no
// case per source mode. x and y are not checked against the image size.
Colour colourAt(const Image& image, int32_t x, int32_t y)
{
    const uint8_t* row = image.row(y);
    switch (image.mode) {
    case MODE_BITMAP: {
        // A set bit is black, hence level 0.
        uint8_t level = bitmapPixel(image, x, y) ? 0 : 255;
        return {level, level, level};
    }
    case MODE_GRAY:
        return {row[x], row[x], row[x]};
    case MODE_INDEXED:
        return {image.red[row[x]], image.green[row[x]], image.blue[row[x]]};
    // RGB, and any mode not listed above, is read as three bytes stored blue, green, red.
    default:
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    }
}

// Starts a converter's result: zeroed pixels with the source's resolution. The palette is not
// copied, as the modes requested here hold their levels or colours directly.
Image sameSize(const Image& image, int16_t mode)
{
    Image out = makeImage(mode, image.width, image.height);
    out.resolutionH = image.resolutionH;
    out.resolutionV = image.resolutionV;
    return out;
}

}  // namespace

const char* modeName(int16_t mode)
{
    switch (mode) {
    case MODE_BITMAP:
        return "bitmap";
    case MODE_GRAY:
        return "gray";
    case MODE_INDEXED:
        return "indexed";
    case MODE_RGB:
        return "rgb";
    default:
        return "unknown";
    }
}

// Cannot fail, since each source pixel has an RGB equivalent; an indexed image gets its palette
// colours written out per pixel.
Image toRgb(const Image& image)
{
    if (image.mode == MODE_RGB)
        return image;
    Image out = sameSize(image, MODE_RGB);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = out.row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            Colour c = colourAt(image, x, y);
            row[3 * x] = c.blue;
            row[3 * x + 1] = c.green;
            row[3 * x + 2] = c.red;
        }
    }
    return out;
}

// Converts only without loss: colours are not weighted into a brightness, and the first pixel with
// unequal channels ends the work with nullopt. An indexed image passes when the palette entries
// its pixels use are gray; unused entries do not matter.
std::optional<Image> toGray(const Image& image, std::string* whyNot)
{
    if (image.mode == MODE_GRAY)
        return image;
    Image out = sameSize(image, MODE_GRAY);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = out.row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            Colour c = colourAt(image, x, y);
            if (c.red != c.green || c.green != c.blue) {
                if (whyNot)
                    *whyNot = "the image has colours that are not gray levels";
                return std::nullopt;
            }
            // The three channels are equal here, so red alone is the gray level.
            row[x] = c.red;
        }
    }
    return out;
}

// Accepts only pure black and pure white, with no threshold: a gray level of 254 already gives
// nullopt. whyNot is written only on refusal.
std::optional<Image> toBitmap(const Image& image, std::string* whyNot)
{
    if (image.mode == MODE_BITMAP)
        return image;
    Image out = sameSize(image, MODE_BITMAP);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = out.row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            Colour c = colourAt(image, x, y);
            bool black = c.red == 0 && c.green == 0 && c.blue == 0;
            bool white = c.red == 255 && c.green == 255 && c.blue == 255;
            if (!black && !white) {
                if (whyNot)
                    *whyNot = "the image has colours other than black and white";
                return std::nullopt;
            }
            // The zeroed rows are already white, so only black pixels set a bit: x = 10 sets 0x20
            // in byte 1. Padding bits stay 0.
            if (black)
                row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
        }
    }
    return out;
}

}  // namespace zq
