// newHandle and allocateBuffer failing at each of their calls in every
// sequence: the exact code reaches the host and nothing is left allocated.
#include <iostream>

#include <gtest/gtest.h>

#include "fault_runs.h"

namespace zqtest {
namespace {

// Because it differs from ERR_NO_MEMORY, seeing it in a result proves that the host's own code was
// passed on and not replaced.
constexpr int16_t HOST_ALLOCATION_CODE = 4321;  // a code only this host returns

TEST(ServiceFailures, NewHandleFailingAtEachCall)
{
    size_t points = 0;
    for (const FaultFile& file : faultFiles()) {
        // A run without faults counts the newHandle calls first; the loop then repeats the read
        // once per call, failing call k. Nothing about the number of calls is fixed in the test.
        FaultRun whole = runRead(file.bytes, -1);
        for (int64_t k = 0; k < whole.newHandleCalls; ++k, ++points) {
            FaultRun run = runRead(file.bytes, -1, [k](TestHost& host) { host.services.faults.failNewHandleAt = k; });
            SCOPED_TRACE(file.name + " newHandle call " + std::to_string(k));
            const CallRecord* failed = firstFailure(run);
            // Stops here if no call reported a failure, since the next line reads through the
            // pointer.
            ASSERT_NE(failed, nullptr);
            EXPECT_EQ(failed->result, ERR_NO_MEMORY);
            EXPECT_TRUE(run.clean);
        }
    }
    for (const SaveLayout& layout : saveLayouts()) {
        // The count includes the call made by makeFormatInfo. That one is over before the setup
        // plants its fault, so k = 0 would make nothing fail.
        FaultRun whole = runSave(layout, -1);
        // Call 0 is the test host's own FormatInfo record.
        for (int64_t k = 1; k < whole.newHandleCalls; ++k, ++points) {
            FaultRun run = runSave(layout, -1, [k](TestHost& host) { host.services.faults.failNewHandleAt = k; });
            SCOPED_TRACE(layout.name + " newHandle call " + std::to_string(k));
            const CallRecord* failed = firstFailure(run);
            ASSERT_NE(failed, nullptr);
            EXPECT_EQ(failed->result, ERR_NO_MEMORY);
            EXPECT_TRUE(run.clean);
        }
    }
    std::cout << "newHandle fault points tried: " << points << "\n";
}

TEST(ServiceFailures, AllocateBufferFailingAtEachCall)
{
    size_t points = 0;
    // Builds the setup for one fault point. k is captured by value because the inner function is
    // used after failAt has returned.
    auto failAt = [](int64_t k) {
        return [k](TestHost& host) {
            host.services.faults.failAllocateAt = k;
            host.services.faults.allocateFailureCode = HOST_ALLOCATION_CODE;
        };
    };
    for (const FaultFile& file : faultFiles()) {
        FaultRun whole = runRead(file.bytes, -1);
        for (int64_t k = 0; k < whole.allocateCalls; ++k, ++points) {
            FaultRun run = runRead(file.bytes, -1, failAt(k));
            SCOPED_TRACE(file.name + " allocation " + std::to_string(k));
            ASSERT_EQ(run.result, HOST_ALLOCATION_CODE);
            // Ties all buffer allocation of a read to its start call: a buffer first asked for
            // while rows are being read would fail under another selector.
            EXPECT_EQ(firstFailure(run)->selector, SEL_READ_START);
            EXPECT_TRUE(run.clean);
        }
    }
    for (const SaveLayout& layout : saveLayouts()) {
        FaultRun whole = runSave(layout, -1);
        // Starts at 0, unlike the newHandle loop for saves, because here the first allocation
        // counted already belongs to the save itself.
        for (int64_t k = 0; k < whole.allocateCalls; ++k, ++points) {
            FaultRun run = runSave(layout, -1, failAt(k));
            SCOPED_TRACE(layout.name + " allocation " + std::to_string(k));
            ASSERT_EQ(run.result, HOST_ALLOCATION_CODE);
            int16_t selector = firstFailure(run)->selector;
            // A save may allocate in two places, while estimating and while writing, and which one
            // fails depends on k. An allocation failing in any other call breaks the test.
            EXPECT_TRUE(selector == SEL_ESTIMATE_START || selector == SEL_WRITE_START) << selector;
            EXPECT_TRUE(run.clean);
        }
    }
    std::cout << "allocateBuffer fault points tried: " << points << "\n";
}

}  // namespace
}  // namespace zqtest
