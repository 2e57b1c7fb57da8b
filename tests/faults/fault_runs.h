// One read or one options-free save under the test host, with the file in
// memory and every call's result and file position recorded.
#ifndef TESTS_FAULTS_FAULT_RUNS_H
#define TESTS_FAULTS_FAULT_RUNS_H

#include <functional>
#include <vector>

#include "fault_cases.h"
#include "support/temp_files.h"
#include "support/test_host.h"

namespace zqtest {

struct CallRecord {
    int16_t selector;
    int16_t result;
    int32_t positionAfter;  // the file's position after the call
};

struct FaultRun {
    int16_t result = RESULT_OK;
    std::vector<CallRecord> calls;
    std::vector<uint8_t> output;  // the written file, for saves
    bool clean = false;           // no buffer left, no misuse of the services
    int16_t rowsDone = 0;
    int64_t newHandleCalls = 0;
    int64_t allocateCalls = 0;
};

using HostSetup = std::function<void(TestHost&)>;

FaultRun runRead(const Bytes& file, int64_t readBudget, const HostSetup& setup = {});
FaultRun runSave(const SaveLayout& layout, int64_t writeBudget, const HostSetup& setup = {});

// The first call that reported a failure, or null.
const CallRecord* firstFailure(const FaultRun& run);

}  // namespace zqtest

#endif  // TESTS_FAULTS_FAULT_RUNS_H
