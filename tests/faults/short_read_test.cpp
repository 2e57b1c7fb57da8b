// Reads whose file comes up short: cut at every byte offset, and starved at
// every byte count the reads may move. Each ends with ERR_READ or
// ERR_CANNOT_READ (or succeeds once every byte it needs arrived), never
// hangs, and gives every buffer back.
#include <iostream>

#include <gtest/gtest.h>

#include "fault_runs.h"

namespace zqtest {
namespace {

bool isReadFailure(int16_t result)
{
    return result == ERR_READ || result == ERR_CANNOT_READ;
}

TEST(ShortReads, FileCutAtEveryByteOffset)
{
    size_t points = 0;
    for (const FaultFile& file : faultFiles()) {
        ASSERT_EQ(runRead(file.bytes, -1).result, RESULT_OK) << file.name;
        for (size_t cut = 0; cut < file.bytes.size(); ++cut, ++points) {
            Bytes prefix;
            prefix.assign(file.bytes.begin(), file.bytes.begin() + (long)cut);
            FaultRun run = runRead(prefix, -1);
            ASSERT_TRUE(isReadFailure(run.result)) << file.name << " cut at " << cut << ": " << run.result;
            ASSERT_TRUE(run.clean) << file.name << " cut at " << cut;
        }
    }
    std::cout << "cut points tried: " << points << "\n";
}

TEST(ShortReads, ReadsStarvedAtEveryByteCount)
{
    size_t points = 0;
    for (const FaultFile& file : faultFiles()) {
        // Below some budget every read fails; from it on every read succeeds.
        bool succeeded = false;
        for (int64_t budget = 0; budget <= (int64_t)file.bytes.size() + 64; ++budget, ++points) {
            FaultRun run = runRead(file.bytes, budget);
            ASSERT_TRUE(run.clean) << file.name << " budget " << budget;
            if (succeeded) {
                ASSERT_EQ(run.result, RESULT_OK) << file.name << " budget " << budget;
            } else if (run.result == RESULT_OK) {
                succeeded = true;
            } else {
                ASSERT_TRUE(isReadFailure(run.result)) << file.name << " budget " << budget << ": " << run.result;
            }
        }
        EXPECT_TRUE(succeeded) << file.name;
    }
    std::cout << "read budgets tried: " << points << "\n";
}

}  // namespace
}  // namespace zqtest
