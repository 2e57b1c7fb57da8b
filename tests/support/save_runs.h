// Options-free saves through the test host: FormatInfo is set up as the
// options dialog leaves it (header kind, depth, compression), then the
// estimate and write sequences run and the file written is taken back.
#ifndef TESTS_SUPPORT_SAVE_RUNS_H
#define TESTS_SUPPORT_SAVE_RUNS_H

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "images/image.h"
#include "sequences/sequences.h"

namespace zqtest {

// What the options dialog stores: compression 1 or 2 as it does for RLE at
// 8 or 4 bits, 0 otherwise.
struct SaveChoice {
    bool os2 = false;
    uint16_t bitCount = 8;
    bool rle = false;

    std::string name() const;
};

// One call of the estimate or write sequence, as the module left the block.
struct SaveCall {
    int16_t selector;
    int16_t result;
    int16_t areaTop, areaBottom;
    bool pixelData;        // pixelData was not null
    int32_t lineStride;
    int32_t estimateLow;
};

struct SaveRun {
    zq::SaveReport report;
    std::vector<uint8_t> file;  // the bytes written
    std::string problem;        // empty when no buffer was left and no service misused
    int32_t rowsPerChunk = 0;   // as write start planned it
    std::vector<std::pair<int32_t, int32_t>> progress;
    std::vector<SaveCall> calls;
    std::vector<int32_t> allocateSizes;
    int64_t checkCancelCalls = 0;
};

struct SaveFaults {
    int64_t writeBudget = -1;        // bytes the file takes before writes come up short
    std::deque<int16_t> cancels;     // checkCancel answers, 0 once they run out
    int64_t failAllocateAt = -1;     // the allocateBuffer call (from 0) that fails
    int16_t allocateFailureCode = ERR_NO_MEMORY;
};

SaveRun saveWithChoice(const zq::Image& image, const SaveChoice& choice, const SaveFaults& faults = {});

}  // namespace zqtest

#endif  // TESTS_SUPPORT_SAVE_RUNS_H
