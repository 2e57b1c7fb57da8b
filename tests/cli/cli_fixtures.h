// Fixtures of the end-to-end tests: host images written as independent PNG
// files, and the pictures of the files zqhost writes, decoded without the
// module (BMP) or with the host's reader once its input side is pinned.
#ifndef TESTS_CLI_CLI_FIXTURES_H
#define TESTS_CLI_CLI_FIXTURES_H

#include <filesystem>
#include <string>
#include <vector>

#include "cli/png_fixture.h"
#include "images/image.h"
#include "support/bmp_decode.h"
#include "support/rgb_picture.h"

namespace clitest {

// The PNG a host image stands for: bitmap as 1-bit gray, gray as 8-bit
// gray, indexed as a palette of the entries up to the highest index used,
// RGB as 8-bit RGB; the resolution as pHYs.
PngSpec pngSpecOf(const zq::Image& image);
std::vector<uint8_t> pngOf(const zq::Image& image);

// What a decoded BMP file shows, through its colour table.
zqtest::RgbPicture pictureOfBmp(const zqtest::DecodedBmp& bmp);
// A PNG file through the host's reader.
zqtest::RgbPicture pictureOfPngFile(const std::filesystem::path& path);

}  // namespace clitest

#endif  // TESTS_CLI_CLI_FIXTURES_H
