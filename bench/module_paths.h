// The module's side of each measurement: a read through ENTRYPOINT1 and the
// host library into a fresh in-memory image, and a save of an in-memory
// image through the estimate and write sequences, each on a file opened
// and closed through the stand-in's file layer.
#ifndef BENCH_MODULE_PATHS_H
#define BENCH_MODULE_PATHS_H

#include <cstdint>
#include <string>

#include "images/image.h"

namespace zqbench {

struct ModuleRun {
    bool ok = false;
    int16_t result = 0;
    int64_t systemCalls = 0;  // on the image file, as the file layer counts them
    int32_t width = 0;
    int32_t height = 0;
};

ModuleRun readThroughModule(const std::string& path, zq::Image* keep = nullptr);

// The layout a save plans from: header kind Windows, and the bit count and
// compression that stand in the document's record before the save (as a
// read or the options dialog would have left them).
struct SaveChoice {
    uint16_t bitCount = 0;    // 8 keeps an indexed image of 16 colours at 8 bits
    bool compress = false;    // RLE8 or RLE4 where the depth allows
};
ModuleRun saveThroughModule(const std::string& path, const zq::Image& image, SaveChoice choice);

}  // namespace zqbench

#endif  // BENCH_MODULE_PATHS_H
