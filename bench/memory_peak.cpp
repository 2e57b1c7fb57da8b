// Writing 5 to /proc/self/clear_refs sets the high-water mark (VmHWM) back
// to the current resident size (VmRSS); both are read from
// /proc/self/status in KiB.
#include "memory_peak.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace zqbench {
namespace {

int64_t statusKib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoll(line.substr(field.size() + 1));
    }
    return -1;
}

bool resetHighWaterMark()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return (bool)clear;
}

}  // namespace

int64_t peakResidentGrowth(const std::function<void()>& work)
{
    malloc_trim(0);  // what earlier work freed is not counted as this work's
    int64_t before = statusKib("VmRSS");
    if (!resetHighWaterMark() || before < 0)
        return -1;
    work();
    int64_t peak = statusKib("VmHWM");
    return peak < 0 ? -1 : (peak - before) * 1024;
}

}  // namespace zqbench
