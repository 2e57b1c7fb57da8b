#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]    default 30 seconds, every target
#
# Seeds: the project's own fixtures (written by make_fuzz_seeds) and, when it
# is there, the public corpus beside the project, read in place. Findings
# land in build-fuzz/findings/; the grown corpora in build-fuzz/corpus/.
set -euo pipefail
seconds="${1:-30}"
shift || true
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build-fuzz"
suite="$top/../shared/bmpsuite"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZQ_BUILD_FUZZ=ON -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

"$build/fuzz/make_fuzz_seeds" "$build/seeds"
seeds=("$build/seeds")
[ -d "$suite/g" ] && seeds+=("$suite/g" "$suite/b")

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$t")"); done
fi

mkdir -p "$build/findings"
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/findings/$target.log"
  echo "== $target for ${seconds}s"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
       "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^Done" "$log" | tr '\n' ' '; echo
  else
    echo "FAILED: $target (see $log)"; tail -30 "$log"; status=1
  fi
done
exit $status
