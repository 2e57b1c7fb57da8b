// The report after the timed runs: per file, the module's time, its speed
// in pixels, its ratio to each peer, its system calls and peak memory; then
// each target with the figure that meets or misses it.
#ifndef BENCH_SUMMARY_H
#define BENCH_SUMMARY_H

#include <cstdio>
#include <vector>

#include "corpus.h"
#include "measurements.h"

namespace zqbench {

void printSummary(const Corpus& corpus, std::vector<Measurement>& measurements, FILE* out);

}  // namespace zqbench

#endif  // BENCH_SUMMARY_H
