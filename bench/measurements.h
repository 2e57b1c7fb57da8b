// One measurement of the run: which file or save, by whom, and what it
// showed (the median time from the timed runs; system calls and peak
// memory from one untimed run before them).
#ifndef BENCH_MEASUREMENTS_H
#define BENCH_MEASUREMENTS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zqbench {

enum class Method { MODULE_READ, STREAMED_READ, STB_IMAGE, GDK_PIXBUF, MODULE_SAVE, PLAIN_WRITE };

const char* methodName(Method method);

struct Measurement {
    std::string benchmarkName;  // unique, as registered
    bool isWrite = false;
    size_t caseIndex = 0;       // into the corpus' reads or writes
    Method method = Method::MODULE_READ;
    std::function<bool(int64_t* systemCalls)> run;  // one pass; false on failure

    // Filled in by the run.
    bool selected = false;      // by --benchmark_filter, once it ran
    bool failed = false;
    int64_t systemCalls = -1;
    int64_t peakBytes = -1;
    std::vector<double> seconds;  // one per repetition
    double medianSeconds = -1;    // from the library's aggregate when it made one
};

}  // namespace zqbench

#endif  // BENCH_MEASUREMENTS_H
