// Saves whose output comes up short at every byte offset: ERR_WRITE reaches
// the host from the call during which the disk filled, the later steps of
// the sequence still run, and every buffer is given back.
#include <iostream>

#include <gtest/gtest.h>

#include "fault_runs.h"

namespace zqtest {
namespace {

bool isWriteSelector(int16_t selector)
{
    return selector == SEL_WRITE_START || selector == SEL_WRITE_CONTINUE || selector == SEL_WRITE_FINISH;
}

TEST(ShortWrites, OutputShortAtEveryByteOffset)
{
    size_t points = 0;
    for (const SaveLayout& layout : saveLayouts()) {
        FaultRun whole = runSave(layout, -1);
        ASSERT_EQ(whole.result, RESULT_OK) << layout.name;
        ASSERT_TRUE(whole.clean) << layout.name;
        for (size_t budget = 0; budget < whole.output.size(); ++budget, ++points) {
            FaultRun run = runSave(layout, (int64_t)budget);
            SCOPED_TRACE(layout.name + " budget " + std::to_string(budget));
            ASSERT_EQ(run.result, ERR_WRITE);
            ASSERT_TRUE(run.clean);
            const CallRecord* failed = firstFailure(run);
            ASSERT_NE(failed, nullptr);
            ASSERT_TRUE(isWriteSelector(failed->selector)) << failed->selector;
            // Every call before it stayed within what the disk took; the
            // one that failed is the one that reached the limit.
            for (const CallRecord* call = run.calls.data(); call != failed; ++call)
                ASSERT_LE(call->positionAfter, (int32_t)budget) << "selector " << call->selector;
            if (failed->selector != SEL_WRITE_FINISH) {
                ASSERT_EQ(failed->positionAfter, (int32_t)budget);
            }
            // Write finish ran after the failure, as it always does.
            ASSERT_EQ(run.calls.back().selector, SEL_WRITE_FINISH);
            // Nothing is written past the limit.
            ASSERT_EQ(run.output.size(), budget);
        }
    }
    std::cout << "write fault points tried: " << points << "\n";
}

}  // namespace
}  // namespace zqtest
