// Peak resident memory of one piece of work, from the kernel's high-water
// mark of this process, which is reset before the work starts.
#ifndef BENCH_MEMORY_PEAK_H
#define BENCH_MEMORY_PEAK_H

#include <cstdint>
#include <functional>

namespace zqbench {

// Bytes the resident set grew to above what it was before the work;
// -1 where the kernel cannot reset the mark.
int64_t peakResidentGrowth(const std::function<void()>& work);

}  // namespace zqbench

#endif  // BENCH_MEMORY_PEAK_H
