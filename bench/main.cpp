// zq_bench: reads and saves through the module beside the peers, on the
// same generated files, in one process and one run.
//
//   zq_bench [--zq_small] [--zq_repetitions=N] [--zq_cache=BYTES]
//            [Google Benchmark flags]
//
// --zq_small runs the same kinds at a quarter of each side, for a quick
// look; the figures that count are those of the full sizes. --zq_cache
// sets the size of the file layer's cache for the module's files (default
// 256 KiB; 0 turns it off). The files live
// in a temporary folder (under TMPDIR) that is removed at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <platform/file_control.h>

#include "corpus.h"
#include "measurements.h"
#include "memory_peak.h"
#include "module_paths.h"
#include "peers.h"
#include "summary.h"

namespace zqbench {
namespace {

std::vector<Measurement> plan(const Corpus& corpus)
{
    std::vector<Measurement> measurements;
    auto add = [&](bool isWrite, size_t index, Method method, std::function<bool(int64_t*)> run) {
        Measurement m;
        m.isWrite = isWrite;
        m.caseIndex = index;
        m.method = method;
        m.run = std::move(run);
        m.benchmarkName = std::string(isWrite ? "save/" : "read/") + std::to_string(index) + "/" + methodName(method);
        measurements.push_back(std::move(m));
    };
    for (size_t i = 0; i < corpus.reads().size(); ++i) {
        const ReadCase& read = corpus.reads()[i];
        add(false, i, Method::MODULE_READ, [&read](int64_t* calls) {
            ModuleRun run = readThroughModule(read.path);
            *calls = run.systemCalls;
            return run.ok;
        });
        add(false, i, Method::STREAMED_READ, [&read](int64_t* calls) {
            PeerRun run = streamedRead(read.path, read.depthBytes);
            *calls = run.systemCalls;
            return run.ok;
        });
        if (!read.compressed)  // stb_image reads no RLE
            add(false, i, Method::STB_IMAGE, [&read](int64_t*) { return stbLoad(read.path).ok; });
        add(false, i, Method::GDK_PIXBUF, [&read](int64_t*) { return gdkPixbufLoad(read.path).ok; });
    }
    for (size_t i = 0; i < corpus.writes().size(); ++i) {
        const WriteCase& write = corpus.writes()[i];
        if (write.fileBytes.empty())
            continue;
        // Each save makes a new file, as saving a new document does: the
        // last run's file goes first, so that no file system treats the
        // save as the rewrite of a truncated file.
        add(true, i, Method::MODULE_SAVE, [&write](int64_t* calls) {
            unlink(write.outputPath.c_str());
            ModuleRun run = saveThroughModule(write.outputPath, *write.image, write.choice);
            *calls = run.systemCalls;
            return run.ok;
        });
        add(true, i, Method::PLAIN_WRITE, [&write](int64_t* calls) {
            unlink(write.limitPath.c_str());
            PeerRun run = plainWrite(write.limitPath, write.fileBytes);
            *calls = run.systemCalls;
            return run.ok;
        });
    }
    return measurements;
}

// One untimed pass, the first time the library picks the measurement:
// system calls and peak memory, and the page cache warm for the timed
// passes.
void census(Measurement& m)
{
    m.selected = true;
    bool ok = false;
    m.peakBytes = peakResidentGrowth([&] { ok = m.run(&m.systemCalls); });
    m.failed = !ok;
    if (m.failed)
        std::fprintf(stderr, "%s failed\n", m.benchmarkName.c_str());
}

// Keeps what the console shows and takes the times for the summary.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(std::vector<Measurement>& measurements)
    {
        for (Measurement& m : measurements)
            byName_[m.benchmarkName] = &m;
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto found = byName_.find(run.run_name.function_name);
            if (found == byName_.end() || run.error_occurred)
                continue;
            double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.aggregate_name == "median")
                found->second->medianSeconds = seconds;
            else if (run.aggregate_name.empty())
                found->second->seconds.push_back(seconds);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::map<std::string, Measurement*> byName_;
};

}  // namespace
}  // namespace zqbench

int main(int argc, char** argv)
{
    bool small = false;
    int repetitions = 5;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--zq_small") == 0)
            small = true;
        else if (std::strncmp(argv[i], "--zq_repetitions=", 17) == 0)
            repetitions = std::max(1, std::atoi(argv[i] + 17));
        else if (std::strncmp(argv[i], "--zq_cache=", 11) == 0)
            fileSetDefaultCacheSize((size_t)std::strtoull(argv[i] + 11, nullptr, 10));
        else
            rest.push_back(argv[i]);
    }
    int restCount = (int)rest.size();
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;

    using namespace zqbench;
    // Every large block straight from the system, never memory an earlier
    // measurement freed: each reader gets fresh pages, as a program opening
    // an image does, whatever glibc's threshold learnt from earlier frees.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    Corpus corpus(small);
    std::vector<Measurement> measurements = plan(corpus);
    for (Measurement& m : measurements) {
        benchmark::RegisterBenchmark(m.benchmarkName.c_str(),
                                     [&m](benchmark::State& state) {
                                         if (!m.selected)
                                             census(m);
                                         if (m.failed) {
                                             state.SkipWithError("failed");
                                             return;
                                         }
                                         int64_t calls = 0;
                                         for (auto _ : state) {
                                             if (!m.run(&calls)) {
                                                 state.SkipWithError("failed");
                                                 break;
                                             }
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.05)
            ->Repetitions(repetitions)
            ->DisplayAggregatesOnly(true);
    }
    CollectingReporter reporter(measurements);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(corpus, measurements, stdout);
    benchmark::Shutdown();
    return 0;
}
