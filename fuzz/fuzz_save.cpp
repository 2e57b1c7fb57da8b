// The save sequence on an image and options made from the input: colour
// mode, size, palette, pixels, header kind, depth and compression. The
// written file must read back to the same picture, and the estimate must
// equal the written length before its padding to a multiple of four.
#include <cstring>

#include <platform/file_control.h>

#include "bmp/format_info.h"
#include "entry/exports.h"
#include "fuzz_host.h"

namespace {

struct Colour {
    uint8_t red, green, blue;
    bool operator==(const Colour&) const = default;
};

// The colour a host shows for pixel (x, y).
Colour colourAt(const zq::Image& image, int32_t x, int32_t y)
{
    const uint8_t* row = image.row(y);
    switch (image.mode) {
    case MODE_BITMAP: {
        uint8_t level = zq::bitmapPixel(image, x, y) ? 0 : 255;
        return {level, level, level};
    }
    case MODE_GRAY:
        return {row[x], row[x], row[x]};
    case MODE_RGB:
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    default:
        return {image.red[row[x]], image.green[row[x]], image.blue[row[x]]};
    }
}

zq::Image imageFrom(zqfuzz::InputReader& input)
{
    int16_t mode = (int16_t)(input.byte() % 4);
    int32_t width = input.flag() ? input.range(1, 700) : input.range(1, 40);
    int32_t height = input.range(1, 40);
    zq::Image image = zq::makeImage(mode, width, height);
    image.resolutionH = input.range(0, 600 << 16);
    image.resolutionV = input.range(0, 600 << 16);
    if (mode == MODE_INDEXED) {
        int32_t colours = input.range(1, 256);
        uint8_t fill = input.flag() ? 255 : 0;
        for (int32_t i = 0; i < 256; ++i) {
            bool own = i < colours;
            image.red[i] = own ? input.byte() : fill;
            image.green[i] = own ? input.byte() : fill;
            image.blue[i] = own ? input.byte() : fill;
        }
    }
    // Pixels: runs and noise from the input, cycled when it runs out.
    std::vector<uint8_t> source(input.rest(), input.rest() + input.left());
    if (source.empty())
        source.push_back(0);
    size_t next = 0;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.row(y);
        int32_t bytes = zq::pixelBytesFor(mode, width);
        for (int32_t x = 0; x < bytes; ++x)
            row[x] = source[next++ % source.size()];
    }
    zq::clearRowTails(image.pixels.data(), image.stride, height, mode, width);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zqfuzz::InputReader input(data, size);
    bool os2 = input.flag();
    const uint16_t depths[] = {1, 4, 8, 24};
    uint16_t depth = depths[input.byte() % 4];
    bool rle = input.flag();
    zq::Image image = imageFrom(input);

    zq::HostServices services;
    zq::Document document;
    {
        zq::ActiveServices scope(services);
        document.formatInfo = services.newHandle((int32_t)sizeof(FormatInfo));
        std::memset(*document.formatInfo, 0, sizeof(FormatInfo));
    }
    // The choice as the options dialog stores it.
    FormatInfo* info = static_cast<FormatInfo*>(*document.formatInfo);
    info->isOs2 = os2;
    info->bitCount = depth;
    info->compression = rle ? (depth == 4 ? 2 : 1) : 0;

    HFILE file = fileOpenMemory(nullptr, 0);
    zq::SaveReport saved = zq::saveImage(ENTRYPOINT1, services, document, (int16_t)file, image, false);
    zqfuzz::requireClean(services);
    zqfuzz::require(saved.result == RESULT_OK, "a save in memory failed");
    LONG length = _llseek(file, 0, 2);
    zqfuzz::require(length % 4 == 0, "the file is not padded to a multiple of four");
    zqfuzz::require(saved.estimate <= length && length - saved.estimate < 4, "the estimate differs from the file");

    std::vector<uint8_t> written((size_t)length);
    _llseek(file, 0, 0);
    _lread(file, written.data(), (UINT)written.size());
    _lclose(file);

    zq::Image back;
    zq::ReadReport read = zqfuzz::readBytes(written.data(), written.size(), nullptr, back);
    zqfuzz::require(read.result == RESULT_OK, "the written file does not read back");
    zqfuzz::require(back.width == image.width && back.height == image.height, "size changed");
    // Indexed pixels whose index lies past the colour table written carry
    // no colour of their own in the file: they read back as the table's
    // fill, and are not compared.
    uint32_t fullTable = info->bitCount == 4 ? 16u : 256u;
    uint32_t tableEntries = info->isOs2 || info->colorsUsed == 0 ? fullTable : info->colorsUsed;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (image.mode == MODE_INDEXED && image.row(y)[x] >= tableEntries)
                continue;
            Colour want = colourAt(image, x, y);
            if (image.mode == MODE_GRAY && info->bitCount == 4) {
                // Sixteen gray levels: the high nibble of each value.
                uint8_t level = (uint8_t)((want.red >> 4) * 17);
                want = {level, level, level};
            }
            zqfuzz::require(colourAt(back, x, y) == want, "a pixel changed colour");
        }
    }
    return 0;
}
