/*
 * Drives one whole read or save through ENTRYPOINT1 on a new TestHost and gathers the outcome in a
 * FaultRun. The caller's setup plants faults in the host before the sequence starts, and a byte
 * budget limits the file in memory. An observer in the sequence settings logs the calls as they
 * return; afterwards the counters and the clean flag are copied out, because the host is gone once
 * the function returns. A save then reads its own output back.
 */
#include "fault_runs.h"

#include "bmp/format_info.h"

namespace zqtest {
namespace {

// The observer keeps a reference to run, so run must outlive the returned settings. Seeking by 0
// from the current position (origin 1) moves nothing and just returns the position.
zq::SequenceSettings recording(TestHost& host, const OpenFile& file, FaultRun& run)
{
    zq::SequenceSettings settings;
    settings.platform = host.platformWindow;
    HFILE handle = file.handle();
    settings.observe = [&run, handle](int16_t selector, const FormatParams&, int16_t result) {
        run.calls.push_back({selector, result, _llseek(handle, 0, 1)});
    };
    return settings;
}

void finish(TestHost& host, FaultRun& run)
{
    run.clean = host.clean();
    // There is no record when its own allocation failed, and the count is then reported as 0.
    run.rowsDone = host.state() ? host.state()->rowsDone : 0;
    run.newHandleCalls = host.services.newHandleCalls;
    run.allocateCalls = host.services.allocateCalls;
}

}  // namespace

FaultRun runRead(const Bytes& bytes, int64_t readBudget, const HostSetup& setup)
{
    FaultRun run;
    TestHost host;
    // The default setup is an empty std::function, and calling that would throw.
    if (setup)
        setup(host);
    OpenFile file = OpenFile::inMemory(bytes);
    file.setFaults(readBudget);
    zq::Image image;
    zq::SequenceSettings settings = recording(host, file, run);
    run.result = zq::readImage(ENTRYPOINT1, host.services, host.document, file.handle16(), image, settings).result;
    finish(host, run);
    return run;
}

FaultRun runSave(const SaveLayout& layout, int64_t writeBudget, const HostSetup& setup)
{
    FaultRun run;
    TestHost host;
    // Made before setup runs, so its newHandle call is counted but a fault planted by setup cannot
    // hit it.
    FormatInfo* info = host.makeFormatInfo();
    info->isOs2 = layout.os2 ? 1 : 0;
    info->bitCount = layout.bitCount;
    info->compression = layout.compression;
    if (setup)
        setup(host);
    OpenFile file = OpenFile::inMemory({});
    file.setFaults(-1, writeBudget);
    zq::SequenceSettings settings = recording(host, file, run);
    run.result = zq::saveImage(ENTRYPOINT1, host.services, host.document, file.handle16(), layout.image,
                               /*runOptions*/ false, settings)
                     .result;
    finish(host, run);
    // Origin 2 seeks to the end, which gives the length. A failed seek returns -1 and leaves the
    // output empty.
    int32_t length = _llseek(file.handle(), 0, 2);
    run.output.resize((size_t)(length > 0 ? length : 0));
    _llseek(file.handle(), 0, 0);
    // Lifts the budgets so that they cannot disturb reading the output back.
    file.setFaults(-1);
    if (!run.output.empty())
        _lread(file.handle(), run.output.data(), (UINT)run.output.size());
    return run;
}

const CallRecord* firstFailure(const FaultRun& run)
{
    for (const CallRecord& call : run.calls)
        if (call.result != RESULT_OK)
            return &call;
    return nullptr;
}

}  // namespace zqtest
