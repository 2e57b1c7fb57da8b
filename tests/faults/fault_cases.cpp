#include "fault_cases.h"

#include "support/bmp_builder.h"

namespace zqtest {
namespace {

Bytes rowsOf(int32_t width, int32_t height, uint16_t bitCount)
{
    Bytes pixels;
    int32_t rowBytes = (width * bitCount + 31) / 32 * 4;
    for (int32_t i = 0; i < rowBytes * height; ++i)
        pixels.u8((uint8_t)(i * 37 + 11));
    return pixels;
}

// A small image with flat stretches, noise and an all-zero row, so RLE
// saves use runs, absolute runs, deltas and end-of-line escapes.
zq::Image patterned(int16_t mode, int32_t width, int32_t height, int colors)
{
    zq::Image image = zq::makeImage(mode, width, height);
    for (int i = 0; i < 256; ++i) {
        image.red[i] = (uint8_t)(i * 5);
        image.green[i] = (uint8_t)(255 - i);
        image.blue[i] = (uint8_t)(i * 3);
    }
    // The last entries black, so indexed palettes stay short.
    for (int i = colors; i < 256; ++i)
        image.red[i] = image.green[i] = image.blue[i] = 0;
    int32_t bytes = zq::pixelBytesFor(mode, width);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.row(y);
        for (int32_t x = 0; x < bytes; ++x) {
            uint8_t value = y == 2 ? 0 : x < bytes / 2 ? (uint8_t)(y + 1) : (uint8_t)(x * 7 + y);
            row[x] = (mode == MODE_INDEXED) ? (uint8_t)(value % colors) : value;
        }
    }
    zq::clearRowTails(image.pixels.data(), image.stride, image.height, mode, width);
    return image;
}

}  // namespace

std::vector<FaultFile> faultFiles()
{
    std::vector<FaultFile> files;
    const uint16_t depths[] = {1, 4, 8, 24};
    for (bool os2 : {false, true}) {
        for (uint16_t depth : depths) {
            BmpSpec spec;
            spec.os2 = os2;
            spec.width = 7;
            spec.height = 3;
            spec.bitCount = depth;
            spec.xPixelsPerMeter = 2835;
            if (depth != 24)
                spec.palette = rampPalette(depth == 1 ? 2 : depth == 4 ? 16 : 256);
            spec.pixels = rowsOf(spec.width, spec.height, depth);
            files.push_back({std::string(os2 ? "os2 " : "windows ") + std::to_string(depth) + " bit", buildBmp(spec)});
        }
    }

    BmpSpec rle8;
    rle8.width = 8;
    rle8.height = 5;
    rle8.bitCount = 8;
    rle8.compression = 1;
    rle8.clrUsed = 16;
    rle8.palette = rampPalette(16);
    rle8.pixels = Bytes{3, 7,              // run of three 7s
                        0, 3, 1, 2, 3, 0,  // absolute run of 3 and its pad byte
                        0, 0,              // end of line
                        0, 2, 2, 1,        // delta: 2 right, 1 up
                        2, 9,              // run of two 9s
                        0, 2, 1, 0,        // delta within the row
                        1, 4,              // one 4
                        0, 1};             // end of bitmap before the last row
    files.push_back({"rle8 with deltas", buildBmp(rle8)});

    BmpSpec rle4 = rle8;
    rle4.bitCount = 4;
    rle4.compression = 2;
    rle4.pixels = Bytes{4, 0x12,                // four pixels 1 2 1 2
                        0, 5, 0x34, 0x56, 0x70, 0,  // absolute run of 5 and its pad
                        0, 0,                   // end of line
                        0, 2, 1, 2,             // delta: 1 right, 2 up
                        3, 0xAB,                // three pixels a b a
                        0, 1};                  // end of bitmap
    files.push_back({"rle4 with deltas", buildBmp(rle4)});

    BmpSpec topDown;
    topDown.width = 5;
    topDown.height = -4;
    topDown.bitCount = 8;
    topDown.clrUsed = 4;
    topDown.palette = rampPalette(4);
    topDown.pixels = rowsOf(5, 4, 8);
    files.push_back({"top-down 8 bit", buildBmp(topDown)});
    return files;
}

std::vector<SaveLayout> saveLayouts()
{
    std::vector<SaveLayout> layouts;
    for (bool os2 : {false, true}) {
        std::string header = os2 ? "os2 " : "windows ";
        layouts.push_back({header + "bitmap", patterned(MODE_BITMAP, 13, 5, 2), os2, 1, 0});
        layouts.push_back({header + "rgb", patterned(MODE_RGB, 5, 5, 256), os2, 24, 0});
        layouts.push_back({header + "gray 8", patterned(MODE_GRAY, 9, 5, 256), os2, 8, 0});
        layouts.push_back({header + "indexed 4", patterned(MODE_INDEXED, 9, 5, 12), os2, 4, 0});
        layouts.push_back({header + "indexed 8", patterned(MODE_INDEXED, 9, 5, 200), os2, 8, 0});
    }
    layouts.push_back({"windows gray rle8", patterned(MODE_GRAY, 11, 6, 256), false, 8, 1});
    layouts.push_back({"windows indexed rle8", patterned(MODE_INDEXED, 11, 6, 200), false, 8, 1});
    layouts.push_back({"windows indexed rle4", patterned(MODE_INDEXED, 11, 6, 12), false, 4, 2});
    layouts.push_back({"windows gray rle4", patterned(MODE_GRAY, 11, 6, 256), false, 4, 2});
    return layouts;
}

}  // namespace zqtest
