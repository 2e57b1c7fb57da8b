// Row sizes and small helpers of the host's image.
#include "images/image.h"

#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zq {
namespace {

// Asks for 2 MiB pages under the pixels before anything touches them: a
// fresh image then costs one fault per 2 MiB instead of one per 4 KiB,
// which on a large image is most of the time a read takes.
void adviseLargePages(void* start, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t LARGE_PAGE = 2u << 20;
    uintptr_t first = ((uintptr_t)start + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    uintptr_t end = ((uintptr_t)start + bytes) & ~(LARGE_PAGE - 1);
    if (end > first)
        madvise((void*)first, end - first, MADV_HUGEPAGE);  // a refusal only costs speed
#else
    (void)start;
    (void)bytes;
#endif
}

}  // namespace

int32_t rowBytesFor(int16_t mode, int32_t width)
{
    int64_t bits = mode == MODE_BITMAP ? width : mode == MODE_RGB ? 24LL * width : 8LL * width;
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
    size_t bytes = (size_t)image.stride * (size_t)(height > 0 ? height : 0);
    image.pixels.reserve(bytes);
    adviseLargePages(image.pixels.data(), bytes);
    image.pixels.assign(bytes, 0);
    return image;
}

void clearRowTails(uint8_t* rows, int32_t stride, int32_t count, int16_t mode, int32_t width)
{
    int32_t used = pixelBytesFor(mode, width);
    if (used > stride)
        used = stride;
    uint8_t lastMask = 0xFF;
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
    return (image.row(y)[x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace zq
