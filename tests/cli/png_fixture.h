// PNG files built byte by byte for tests, independent of libpng and of the
// host's PNG code: the chunks as the PNG specification lays them out, the
// image data in stored (uncompressed) deflate blocks.
#ifndef TESTS_CLI_PNG_FIXTURE_H
#define TESTS_CLI_PNG_FIXTURE_H

#include <cstdint>
#include <optional>
#include <vector>

namespace clitest {

struct PngSpec {
    uint32_t width = 1;
    uint32_t height = 1;
    uint8_t bitDepth = 8;
    uint8_t colorType = 2;                      // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
    std::vector<std::vector<uint8_t>> rows;     // the packed samples of each row, no filter byte
    std::vector<uint8_t> palette;               // PLTE: red, green, blue per entry
    std::optional<std::vector<uint8_t>> trns;   // tRNS as stored
    std::optional<uint32_t> pixelsPerMetre;     // pHYs, the same on both axes
};

std::vector<uint8_t> buildPng(const PngSpec& spec);

}  // namespace clitest

#endif  // TESTS_CLI_PNG_FIXTURE_H
