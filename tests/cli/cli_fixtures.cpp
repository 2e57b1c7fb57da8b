/*
 * Turns host images into PNG input for zqhost and its output files back into plain RGB pictures,
 * so that a test can compare what went in with what came out. On the way in, each row is repacked
 * by image mode into a PngSpec, which buildPng encodes. On the way out, a decoded BMP is resolved
 * through its colour table here, while a PNG goes through the host's own reader and renderer.
 */
#include "cli/cli_fixtures.h"

#include <stdexcept>

#include "files/host_file.h"
#include "files/png_file.h"

namespace clitest {

PngSpec pngSpecOf(const zq::Image& image)
{
    PngSpec spec;
    spec.width = (uint32_t)image.width;
    spec.height = (uint32_t)image.height;
    // Adding 832 rounds the division to the nearest whole number: 832 gives 0, 833 gives 1. Only
    // the horizontal resolution is used.
    spec.pixelsPerMetre = (uint32_t)((image.resolutionH + 832) / 1665);
    int highest = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.row(y);
        std::vector<uint8_t> out;
        switch (image.mode) {
        case MODE_BITMAP:
            spec.colorType = 0;
            spec.bitDepth = 1;
            // PNG's set bit is white, the host's black.
            for (int32_t i = 0; i < (image.width + 7) / 8; ++i)
                out.push_back((uint8_t)~row[i]);
            break;
        case MODE_GRAY:
            spec.colorType = 0;
            out.assign(row, row + image.width);
            break;
        case MODE_INDEXED:
            spec.colorType = 3;
            out.assign(row, row + image.width);
            for (uint8_t index : out)
                highest = std::max<int>(highest, index);
            break;
        default:
            spec.colorType = 2;
            for (int32_t x = 0; x < image.width; ++x) {
                // The host stores blue, green, red; PNG wants red first.
                out.push_back(row[3 * x + 2]);
                out.push_back(row[3 * x + 1]);
                out.push_back(row[3 * x]);
            }
            break;
        }
        spec.rows.push_back(std::move(out));
    }
    if (image.mode == MODE_INDEXED) {
        // Entries above the highest index used are dropped: if the pixels use 0 to 5, six entries
        // are written, whatever the image's table holds.
        for (int i = 0; i <= highest; ++i) {
            spec.palette.push_back(image.red[(size_t)i]);
            spec.palette.push_back(image.green[(size_t)i]);
            spec.palette.push_back(image.blue[(size_t)i]);
        }
    }
    return spec;
}

std::vector<uint8_t> pngOf(const zq::Image& image)
{
    return buildPng(pngSpecOf(image));
}

zqtest::RgbPicture pictureOfBmp(const zqtest::DecodedBmp& bmp)
{
    zqtest::RgbPicture picture;
    picture.width = bmp.width;
    // A negative height marks a BMP stored top row first; the picture needs only the size.
    picture.height = bmp.height < 0 ? -bmp.height : bmp.height;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (bmp.bitCount == 24) {
                // The samples carry no row padding: at width 37, pixel (1, 1) starts at byte 3 *
                // (37 + 1) = 114.
                const uint8_t* bgr = bmp.samples.data() + 3 * ((size_t)y * picture.width + x);
                picture.rgb.insert(picture.rgb.end(), {bgr[2], bgr[1], bgr[0]});
            } else {
                uint8_t index = bmp.index(x, y);
                // Throws instead of reading past the table, so a bad index fails the test.
                if (index >= bmp.table.size())
                    throw std::runtime_error("index past the colour table");
                const zqtest::Rgb& c = bmp.table[index];
                picture.rgb.insert(picture.rgb.end(), {c.red, c.green, c.blue});
            }
        }
    }
    return picture;
}

zqtest::RgbPicture pictureOfPngFile(const std::filesystem::path& path)
{
    zq::HostFile file = zq::HostFile::openForReading(path.string());
    zq::FileSource source(file);
    // Required by readPng but dropped here, so callers do not learn of warnings.
    std::vector<std::string> warnings;
    return zqtest::renderRgb(zq::readPng(source, warnings));
}

}  // namespace clitest
