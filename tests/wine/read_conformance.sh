#!/usr/bin/env bash
# Reading under Wine matches the Linux build: every file of the shared BMP
# corpus goes through the Windows zqhost.exe (with the module DLL on the
# real platform) and through the Linux zqhost (with the stand-in), each to
# a PPM file, and for 1-bit files to a PBM file as well. Files the manifest
# marks `read` must convert on both, byte for byte the same; `refuse` files
# must fail on both with the same exit status and leave no output;
# `read-or-refuse` files must end the same way on both.
source "$(dirname "$0")/session.sh" "$@"

corpus="$ZQ_SHARED_DIR/bmpsuite"
[ -f "$corpus/MANIFEST.tsv" ] || skip "no corpus at $corpus"
[ -f "$ZQ_HOST_EXE" ] || skip "zqhost.exe is not built"
[ -x "$ZQ_REFERENCE_HOST" ] || fail "no Linux zqhost at $ZQ_REFERENCE_HOST (build the Linux tree first)"

work="$ZQ_SESSION_DIR/read_conformance"
rm -rf "$work"
mkdir -p "$work"

# One conversion on both sides; prints one line: verdict, file, detail.
convert_both() {  # convert_both FILE EXPECTED EXTENSION
  local file="$1" expected="$2" extension="$3"
  local name="${file//\//_}"
  name="${name%.bmp}.$extension"
  local linux_out="$work/linux_$name" windows_out="$work/windows_$name"
  local linux_status=0 windows_status=0
  "$ZQ_REFERENCE_HOST" convert "$corpus/$file" "$linux_out" --quiet \
    >"$linux_out.log" 2>&1 || linux_status=$?
  run_windows "$ZQ_HOST_EXE" convert "$(winpath "$corpus/$file")" "$(winpath "$windows_out")" --quiet \
    >"$windows_out.log" 2>&1 </dev/null || windows_status=$?
  local verdict=ok detail="exit $linux_status"
  if [ "$linux_status" -ne "$windows_status" ]; then
    verdict=FAIL
    detail="exit $linux_status on Linux, $windows_status on Windows: $(tr '\n' ' ' <"$windows_out.log")"
  elif [ "$expected" = read ] && [ "$linux_status" -ne 0 ]; then
    verdict=FAIL
    detail="not read: $(tr '\n' ' ' <"$linux_out.log")"
  elif [ "$expected" = refuse ] && [ "$linux_status" -eq 0 ]; then
    verdict=FAIL
    detail="read, but the manifest says refuse"
  elif [ "$linux_status" -eq 0 ] && ! cmp -s "$linux_out" "$windows_out"; then
    verdict=FAIL
    detail="the outputs differ"
  elif [ "$linux_status" -ne 0 ] && [ -e "$windows_out" ]; then
    verdict=FAIL
    detail="the failed conversion left an output file"
  fi
  echo "$verdict $file.$extension [$expected] $detail"
}
export -f convert_both run_windows winpath
export work corpus ZQ_REFERENCE_HOST ZQ_HOST_EXE ZQ_WINE

# file, bit count, expected: one job per output kind.
tail -n +2 "$corpus/MANIFEST.tsv" | awk -F'\t' '{
    print $1 "\t" $8 "\tppm"
    if ($3 == "1") print $1 "\t" $8 "\tpbm"
  }' >"$work/jobs.tsv"

jobs="$(nproc 2>/dev/null || echo 2)"
tr '\t' '\n' <"$work/jobs.tsv" |
  xargs -d '\n' -n 3 -P "$jobs" bash -c 'convert_both "$0" "$1" "$2"' >"$work/results.txt"

sort -k2 "$work/results.txt"
total=$(wc -l <"$work/results.txt")
failed=$(grep -c '^FAIL' "$work/results.txt" || true)
[ "$total" -eq "$(wc -l <"$work/jobs.tsv")" ] || fail "only $total of $(wc -l <"$work/jobs.tsv") conversions ran"
[ "$failed" -eq 0 ] || fail "$failed of $total conversions differ between Windows and Linux"
echo "all $total conversions agree"
