// The host's in-memory image: the pixels of one document in the layout the
// module's chunk buffers use, so rows move between the two with memcpy.
//
// Rows are stored top row first, `stride` bytes apart, stride a multiple of
// 4. Bitmap rows pack 8 pixels a byte, first pixel in the high bit, a set
// bit black; gray and indexed rows hold a byte a pixel; RGB rows hold blue,
// green, red per pixel. The bytes (and bits) after the last pixel of a row
// are kept 0.
#ifndef HOST_LIB_IMAGE_H
#define HOST_LIB_IMAGE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <zqi/plugin.h>

namespace zq {

struct Image {
    int16_t mode = MODE_RGB;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    int32_t resolutionH = 72 << 16;  // dots per inch, 16.16 fixed point
    int32_t resolutionV = 72 << 16;
    std::array<uint8_t, 256> red{};  // palette of indexed images
    std::array<uint8_t, 256> green{};
    std::array<uint8_t, 256> blue{};
    std::vector<uint8_t> pixels;

    uint8_t* row(int32_t y) { return pixels.data() + (std::size_t)y * (std::size_t)stride; }
    const uint8_t* row(int32_t y) const { return pixels.data() + (std::size_t)y * (std::size_t)stride; }
};

// Bytes of one stored row of the mode: the file row of its BMP depth.
int32_t rowBytesFor(int16_t mode, int32_t width);
// Bytes of a row that hold pixels; the rest of the stride is padding.
int32_t pixelBytesFor(int16_t mode, int32_t width);

// A zeroed image of the given mode and size.
Image makeImage(int16_t mode, int32_t width, int32_t height);

// Clears the padding after the last pixel of rows [first, first + count) of
// a buffer laid out like the image's rows.
void clearRowTails(uint8_t* rows, int32_t stride, int32_t count, int16_t mode, int32_t width);

// Pixel access for tests and format converters (not for hot paths).
uint8_t bitmapPixel(const Image& image, int32_t x, int32_t y);  // 1 = black

}  // namespace zq

#endif  // HOST_LIB_IMAGE_H
