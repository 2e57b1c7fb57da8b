// BMP files of the benchmark's pictures, written here independently of
// the module: uncompressed at the picture's depth, and RLE8 made only of
// encoded runs, the way other writers compress.
#ifndef BENCH_BMP_FILES_H
#define BENCH_BMP_FILES_H

#include <cstdint>
#include <vector>

#include "images/image.h"

namespace zqbench {

// bitCount: 1 for bitmaps, 24 for RGB, 4 or 8 for indexed images.
std::vector<uint8_t> uncompressedBmp(const zq::Image& image, int bitCount);
// Every row as runs of 1 to 255 equal indices, then end of line; end of
// bitmap after the last row. Never an absolute run.
std::vector<uint8_t> encodedRunsRle8(const zq::Image& image);

}  // namespace zqbench

#endif  // BENCH_BMP_FILES_H
