// Whole read sequences over a file, for tests that look at the outcome:
// the host image, the sequence report, the services' accounts and where
// the file was left. Each run uses a fresh test host.
#ifndef TESTS_SUPPORT_READ_RUNS_H
#define TESTS_SUPPORT_READ_RUNS_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "images/image.h"
#include "sequences/sequences.h"

namespace zqtest {

// Cache sizes that file cases are re-run at: every transfer a system call,
// a cache smaller than the module's reads, one of a few bytes, the default.
inline constexpr size_t READ_CACHE_SIZES[] = {0, 1, 7, 65536};

struct ReadRun {
    zq::ReadReport report;
    zq::Image image;
    std::string problem;       // empty when no buffer was left and no service misused
    int64_t readCalls = 0;     // system reads made on the file
    int32_t position = 0;      // the file position after read finish
    int32_t rowsPerChunk = 0;  // as read start planned it
};

ReadRun readBytes(const std::vector<uint8_t>& file, size_t cacheBytes,
                  uint16_t acceptedModes = zq::ACCEPT_ALL_MODES);
ReadRun readPath(const std::filesystem::path& path, size_t cacheBytes,
                 uint16_t acceptedModes = zq::ACCEPT_ALL_MODES);

// ceil(rows / rowsPerChunk): the continue calls that deliver rows.
inline int32_t chunksFor(int32_t rows, int32_t rowsPerChunk)
{
    return (rows + rowsPerChunk - 1) / rowsPerChunk;
}

}  // namespace zqtest

#endif  // TESTS_SUPPORT_READ_RUNS_H
