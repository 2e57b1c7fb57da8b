// Writes the project's own seed files for the read fuzzers into a folder:
// small files of every header kind, depth and compression, RLE streams with
// deltas, absolute runs and an early end of bitmap.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/bmp_builder.h"

using zqtest::BmpSpec;
using zqtest::Bytes;

static void save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    const uint16_t depths[] = {1, 4, 8, 24};
    for (bool os2 : {false, true}) {
        for (uint16_t depth : depths) {
            BmpSpec spec;
            spec.os2 = os2;
            spec.width = 5;
            spec.height = 3;
            spec.bitCount = depth;
            if (depth != 24)
                spec.palette = zqtest::rampPalette(depth == 1 ? 2 : depth == 4 ? 16 : 256);
            spec.pixels.fill((size_t)3 * (size_t)((5 * depth + 31) / 32 * 4), 0x5A);
            save(folder, std::string(os2 ? "os2-" : "win-") + std::to_string(depth) + ".bmp", buildBmp(spec));
        }
    }

    BmpSpec rle8;
    rle8.width = 8;
    rle8.height = 4;
    rle8.bitCount = 8;
    rle8.compression = 1;
    rle8.palette = zqtest::rampPalette(256);
    // run, absolute run of 3 with its pad, end of line, delta, run, end of bitmap
    rle8.pixels = Bytes{3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 1, 2, 9, 0, 1};
    save(folder, "rle8-delta.bmp", buildBmp(rle8));

    BmpSpec rle4 = rle8;
    rle4.bitCount = 4;
    rle4.compression = 2;
    rle4.palette = zqtest::rampPalette(16);
    // run, absolute run of 5 with its pad, delta to the next row, end of bitmap early
    rle4.pixels = Bytes{4, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 2, 1, 1, 3, 0xAB, 0, 1};
    save(folder, "rle4-delta.bmp", buildBmp(rle4));

    BmpSpec topDown;
    topDown.width = 4;
    topDown.height = -3;
    topDown.bitCount = 8;
    topDown.palette = zqtest::rampPalette(4);
    topDown.clrUsed = 4;
    topDown.pixels.fill(12, 2);
    save(folder, "top-down.bmp", buildBmp(topDown));
    return 0;
}
