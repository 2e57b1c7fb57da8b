/*
 * Runs a full read sequence on an open file with a new TestHost and gathers the outcome in a
 * ReadRun. readBytes and readPath differ only in how they open the file; runOn does the rest.
 */
#include "support/read_runs.h"

#include <platform/file_control.h>

#include "support/temp_files.h"
#include "support/test_host.h"

namespace zqtest {
namespace {

ReadRun runOn(OpenFile& file, size_t cacheBytes, uint16_t acceptedModes)
{
    ReadRun run;
    if (!file.isOpen()) {
        run.problem = "the file did not open";
        return run;
    }
    // Set before the sequence starts, so that the whole read runs at this cache size.
    fileSetCacheSize(file.handle(), cacheBytes);
    TestHost host;
    zq::SequenceSettings settings;
    settings.acceptedModes = acceptedModes;
    settings.platform = host.platformWindow;
    settings.observe = [&](int16_t selector, const FormatParams&, int16_t) {
        // The plan is picked up during the sequence, right at read start, and only if the host has
        // a state then.
        if (selector == SEL_READ_START && host.state())
            run.rowsPerChunk = host.state()->rowsPerChunk;
    };
    run.report = zq::readImage(ENTRYPOINT1, host.services, host.document, file.handle16(), run.image, settings);
    ::testing::AssertionResult clean = host.clean();
    if (!clean)
        run.problem = clean.message();
    run.readCalls = file.stats().readCalls;
    // Moving by 0 from the current position returns it unchanged.
    run.position = _llseek(file.handle(), 0, 1);
    return run;
}

}  // namespace

ReadRun readBytes(const std::vector<uint8_t>& bytes, size_t cacheBytes, uint16_t acceptedModes)
{
    OpenFile file = OpenFile::inMemory(bytes);
    return runOn(file, cacheBytes, acceptedModes);
}

ReadRun readPath(const std::filesystem::path& path, size_t cacheBytes, uint16_t acceptedModes)
{
    OpenFile file = OpenFile::forReading(path);
    return runOn(file, cacheBytes, acceptedModes);
}

}  // namespace zqtest
