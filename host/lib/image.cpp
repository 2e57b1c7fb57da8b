// Row sizes and small helpers of the host's image.
#include "image.h"

#include <cstring>

namespace zq {

int32_t rowBytesFor(int16_t mode, int32_t width)
{
    // Computed in 64 bits because 24 bits a pixel overflows 32 bits from a width of about 90
    // million.
    int64_t bits = mode == MODE_BITMAP ? width : mode == MODE_RGB ? 24LL * width : 8LL * width;
    // Rounds up to whole 4-byte units: 10 RGB pixels are 240 bits, (240 + 31) / 32 = 8 units, so
    // 32 bytes.
    return (int32_t)(((bits + 31) / 32) * 4);
}

int32_t pixelBytesFor(int16_t mode, int32_t width)
{
    if (mode == MODE_BITMAP)
        return (width + 7) / 8;
    return mode == MODE_RGB ? 3 * width : width;
}

Image makeImage(int16_t mode, int32_t width, int32_t height)
{
    Image image;
    image.mode = mode;
    image.width = width;
    image.height = height;
    image.stride = rowBytesFor(mode, width);
    image.pixels.assign((size_t)image.stride * (size_t)(height > 0 ? height : 0), 0);
    return image;
}

void clearRowTails(uint8_t* rows, int32_t stride, int32_t count, int16_t mode, int32_t width)
{
    int32_t used = pixelBytesFor(mode, width);
    // Keeps stride - used from going negative, which the cast to size_t would turn into a huge
    // memset.
    if (used > stride)
        used = stride;
    uint8_t lastMask = 0xFF;
    // Keeps the high bits that hold pixels: width 10 leaves 2 in the last byte, so the mask is
    // 0xC0.
    if (mode == MODE_BITMAP && width % 8 != 0)
        lastMask = (uint8_t)(0xFF << (8 - width % 8));
    for (int32_t y = 0; y < count; ++y) {
        uint8_t* row = rows + (size_t)y * (size_t)stride;
        if (lastMask != 0xFF && used > 0)
            row[used - 1] &= lastMask;
        std::memset(row + used, 0, (size_t)(stride - used));
    }
}

uint8_t bitmapPixel(const Image& image, int32_t x, int32_t y)
{
    // The first pixel is the high bit: x = 10 reads byte 1 shifted right by 5.
    return (image.row(y)[x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace zq
