// The Windows BMP layout, as far as these files use it:
//
//   offset  0  "BM", file size (4), two reserved words, offset of the bits (4)
//   offset 14  info header: 40, width, height (bottom row first), planes 1,
//              bit count, compression (0 none, 1 RLE8), bytes of bits,
//              pixels per metre x and y, colours used, colours important
//   offset 54  colour table: blue, green, red, 0 per entry
//   then       the rows, bottom first, each padded to 4 bytes (or the stream)
#include "bmp_files.h"

namespace zqbench {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back((uint8_t)value);
    out.push_back((uint8_t)(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, value);
    put16(out, value >> 16);
}

std::vector<uint8_t> headers(const zq::Image& image, int bitCount, uint32_t compression, uint32_t tableEntries)
{
    std::vector<uint8_t> out;
    uint32_t offBits = 54 + 4 * tableEntries;
    out.push_back('B');
    out.push_back('M');
    put32(out, 0);  // file size, set once the bits are in
    put32(out, 0);
    put32(out, offBits);
    put32(out, 40);
    put32(out, (uint32_t)image.width);
    put32(out, (uint32_t)image.height);
    put16(out, 1);
    put16(out, (uint32_t)bitCount);
    put32(out, compression);
    put32(out, 0);     // bytes of bits, set with the file size
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, tableEntries);
    put32(out, tableEntries);
    for (uint32_t i = 0; i < tableEntries; ++i) {
        if (image.mode == MODE_BITMAP) {
            uint8_t level = i == 0 ? 255 : 0;  // a set bit is black
            out.insert(out.end(), {level, level, level, 0});
        } else {
            out.insert(out.end(), {image.blue[i], image.green[i], image.red[i], 0});
        }
    }
    return out;
}

void finish(std::vector<uint8_t>& out)
{
    uint32_t size = (uint32_t)out.size();
    uint32_t offBits = (uint32_t)out[10] | (uint32_t)out[11] << 8 | (uint32_t)out[12] << 16 | (uint32_t)out[13] << 24;
    for (int i = 0; i < 4; ++i) {
        out[(size_t)(2 + i)] = (uint8_t)(size >> (8 * i));
        out[(size_t)(34 + i)] = (uint8_t)((size - offBits) >> (8 * i));
    }
}

}  // namespace

std::vector<uint8_t> uncompressedBmp(const zq::Image& image, int bitCount)
{
    uint32_t entries = bitCount == 24 ? 0 : 1u << bitCount;
    std::vector<uint8_t> out = headers(image, bitCount, 0, entries);
    size_t rowBytes = (((size_t)image.width * (size_t)bitCount + 31) / 32) * 4;
    out.reserve(out.size() + rowBytes * (size_t)image.height);
    std::vector<uint8_t> row(rowBytes);
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint8_t* pixels = image.row(y);
        if (bitCount == 4) {
            std::fill(row.begin(), row.end(), 0);
            for (int32_t x = 0; x < image.width; ++x)
                row[(size_t)x / 2] |= (uint8_t)((pixels[x] & 15) << (x % 2 == 0 ? 4 : 0));
        } else {
            std::copy(pixels, pixels + rowBytes, row.begin());
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    finish(out);
    return out;
}

std::vector<uint8_t> encodedRunsRle8(const zq::Image& image)
{
    std::vector<uint8_t> out = headers(image, 8, 1, 256);
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint8_t* pixels = image.row(y);
        for (int32_t x = 0; x < image.width;) {
            int32_t run = 1;
            while (run < 255 && x + run < image.width && pixels[x + run] == pixels[x])
                ++run;
            out.push_back((uint8_t)run);
            out.push_back(pixels[x]);
            x += run;
        }
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);  // end of bitmap after the last row
    }
    while (out.size() % 4 != 0)
        out.push_back(0);
    finish(out);
    return out;
}

}  // namespace zqbench
