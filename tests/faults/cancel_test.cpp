// checkCancel asking to stop before every row of a read and of a write:
// RESULT_CANCELED, the rows before it counted, nothing left allocated.
#include <iostream>

#include <gtest/gtest.h>

#include "fault_runs.h"

namespace zqtest {
namespace {

// Answers 0 for the first rows, then asks to stop.
HostSetup stopBeforeRow(int16_t row)
{
    // row is captured by value because the returned function runs after stopBeforeRow has ended.
    // For row 2 the answers are 0, 0, 1: two rows pass and the third check stops.
    return [row](TestHost& host) {
        std::deque<int16_t> answers(row, 0);
        answers.push_back(1);
        host.scriptCancel(answers);
    };
}

// Takes the row count from the raw header. A header size of 12 at offset 14 marks the OS/2 form,
// whose height is 16 bits at offset 20; otherwise it is a signed 32-bit value at offset 22. A
// top-down file stores it negative, so -4 gives 4 rows.
int32_t rowsOf(const Bytes& bmp)
{
    int32_t height = (int32_t)bmp.u32At(22);
    if (bmp.u32At(14) == 12)
        height = bmp.u16At(20);
    return height < 0 ? -height : height;
}

TEST(Cancel, BeforeEveryRowOfARead)
{
    size_t points = 0;
    for (const FaultFile& file : faultFiles()) {
        for (int16_t row = 0; row < rowsOf(file.bytes); ++row, ++points) {
            FaultRun run = runRead(file.bytes, -1, stopBeforeRow(row));
            SCOPED_TRACE(file.name + " row " + std::to_string(row));
            ASSERT_EQ(run.result, RESULT_CANCELED);
            EXPECT_EQ(firstFailure(run)->selector, SEL_READ_CONTINUE);
            // Equality shows that the check comes before the row is handled: stopping at row 0
            // must leave the count at 0, not 1.
            EXPECT_EQ(run.rowsDone, row);
            EXPECT_TRUE(run.clean);
        }
    }
    std::cout << "read cancel points tried: " << points << "\n";
}

TEST(Cancel, BeforeEveryRowOfAWrite)
{
    size_t points = 0;
    for (const SaveLayout& layout : saveLayouts()) {
        for (int16_t row = 0; row < layout.image.height; ++row, ++points) {
            FaultRun run = runSave(layout, -1, stopBeforeRow(row));
            SCOPED_TRACE(layout.name + " row " + std::to_string(row));
            ASSERT_EQ(run.result, RESULT_CANCELED);
            EXPECT_EQ(firstFailure(run)->selector, SEL_WRITE_CONTINUE);
            EXPECT_EQ(run.rowsDone, row);
            EXPECT_TRUE(run.clean);
            // A canceled write still has to end with the finish call, so that one is the last
            // recorded even though an earlier call failed.
            EXPECT_EQ(run.calls.back().selector, SEL_WRITE_FINISH);
        }
    }
    std::cout << "write cancel points tried: " << points << "\n";
}

// 0x0100 is non-zero as a 16-bit value but its low byte is 0. A test of the whole word would
// cancel at the first check, so finishing with RESULT_OK shows that only the low byte decides.
TEST(Cancel, AnswerWithZeroLowByteNeverStops)
{
    for (const FaultFile& file : faultFiles()) {
        FaultRun run = runRead(file.bytes, -1, [](TestHost& host) { host.services.cancelAnswer = [] { return (int16_t)0x0100; }; });
        EXPECT_EQ(run.result, RESULT_OK) << file.name;
    }
}

}  // namespace
}  // namespace zqtest
