// Runs the RLE row encoders over a list of rows the way write continue
// does, capturing the bytes each row adds to the stream, and again in
// counting mode from the same starting state.
#ifndef TESTS_SUPPORT_ENCODER_RUNS_H
#define TESTS_SUPPORT_ENCODER_RUNS_H

#include <cstdint>
#include <vector>

namespace zqtest {

using PixelRow = std::vector<uint8_t>;

struct EncoderRun {
    std::vector<std::vector<uint8_t>> bytes;  // written for each row
    std::vector<uint16_t> counts;             // returned with writing on
    std::vector<uint16_t> countsOnly;         // returned in counting mode
    std::vector<int64_t> writeCalls;          // platform writes each row made, with no cache between
    int32_t countingWrote = 0;                // bytes counting mode put in its file: none
    std::vector<PixelRow> rowsAfter;          // each row as the encoder left it
    std::vector<uint8_t> stream;              // every row's bytes in order
    int32_t encRow = 0, encX = 0;             // the cursor after the last row
    int16_t result = 0;                       // the instance's result after the writing run
};

// bits 8 runs encodeRle8Row, bits 4 encodeRle4Row. Each row is copied into
// a line of lineBytes (the width rounded up to 4) whose padding is 0.
EncoderRun runEncoder(int bits, int32_t width, const std::vector<PixelRow>& rows);

}  // namespace zqtest

#endif  // TESTS_SUPPORT_ENCODER_RUNS_H
