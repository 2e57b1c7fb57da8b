#!/usr/bin/env bash
# Writing under Wine matches the Linux build: from the same PNM sources,
# the Windows zqhost.exe and the Linux zqhost save every layout (Windows
# and OS/2 headers; 1, 4, 8 and 24 bits; RLE8 and RLE4) to BMP files that
# are identical byte for byte, and refuse the same impossible requests
# with the same exit status. Each written file also shows the layout that
# was asked for, so two builds that ignored a request alike still fail.
source "$(dirname "$0")/session.sh" "$@"

[ -f "$ZQ_HOST_EXE" ] || skip "zqhost.exe is not built"
[ -x "$ZQ_REFERENCE_HOST" ] || fail "no Linux zqhost at $ZQ_REFERENCE_HOST (build the Linux tree first)"

work="$ZQ_SESSION_DIR/write_layouts"
rm -rf "$work"
mkdir -p "$work"
python3 "$(dirname "$0")/make_sources.py" "$work/sources"
# A file of the corpus as a source too, when the corpus is there.
if [ -f "$ZQ_SHARED_DIR/bmpsuite/g/pal8gs.bmp" ]; then
  "$ZQ_REFERENCE_HOST" convert "$ZQ_SHARED_DIR/bmpsuite/g/pal8gs.bmp" "$work/sources/corpus.pgm" --quiet
fi

# source, flags, expected header size, bit count, compression ("-" for a
# refused request, with the exit status instead of the header size).
cases="$work/cases.tsv"
{
  for gray in gray narrow corpus; do
    [ -f "$work/sources/$gray.pgm" ] || continue
    printf '%s\t%s\t%s\n' \
      "$gray.pgm" "" "40 8 0" \
      "$gray.pgm" "--header windows --depth 8" "40 8 0" \
      "$gray.pgm" "--header windows --depth 8 --rle" "40 8 1" \
      "$gray.pgm" "--header windows --depth 4" "40 4 0" \
      "$gray.pgm" "--header windows --depth 4 --rle" "40 4 2" \
      "$gray.pgm" "--header os2 --depth 8" "12 8 -" \
      "$gray.pgm" "--header os2 --depth 4" "12 4 -" \
      "$gray.pgm" "--header os2 --rle" "2 - -"
  done
  printf '%s\t%s\t%s\n' \
    bitmap.pbm "" "40 1 0" \
    bitmap.pbm "--header os2" "12 1 -" \
    bitmap.pbm "--depth 8" "2 - -" \
    bitmap.pbm "--rle" "2 - -" \
    rgb.ppm "" "40 24 0" \
    rgb.ppm "--header os2 --depth 24" "12 24 -" \
    rgb.ppm "--depth 8" "2 - -" \
    rgb.ppm "--rle" "2 - -"
} >"$cases"

# Little-endian unsigned field of a file: field FILE OFFSET BYTES
field() {
  od -An -t u"$3" -j "$2" -N "$3" "$1" | tr -d ' '
}

save_both() {  # save_both INDEX SOURCE FLAGS EXPECTED
  local index="$1" source="$2" flags="$3" expected="$4"
  local linux_out="$work/linux_$index.bmp" windows_out="$work/windows_$index.bmp"
  local linux_status=0 windows_status=0
  # shellcheck disable=SC2086
  "$ZQ_REFERENCE_HOST" convert "$work/sources/$source" "$linux_out" --quiet $flags \
    >"$linux_out.log" 2>&1 || linux_status=$?
  # shellcheck disable=SC2086
  run_windows "$ZQ_HOST_EXE" convert "$(winpath "$work/sources/$source")" "$(winpath "$windows_out")" \
    --quiet $flags >"$windows_out.log" 2>&1 </dev/null || windows_status=$?
  local verdict=ok detail
  read -r header bits compression <<<"$expected"
  detail="exit $linux_status"
  if [ "$linux_status" -ne "$windows_status" ]; then
    verdict=FAIL
    detail="exit $linux_status on Linux, $windows_status on Windows: $(tr '\n' ' ' <"$windows_out.log")"
  elif [ "$bits" = - ]; then
    if [ "$linux_status" -ne "$header" ]; then
      verdict=FAIL
      detail="exit $linux_status, expected $header: $(tr '\n' ' ' <"$linux_out.log")"
    elif [ -e "$windows_out" ]; then
      verdict=FAIL
      detail="the refused save left an output file"
    fi
  elif [ "$linux_status" -ne 0 ]; then
    verdict=FAIL
    detail="not saved: $(tr '\n' ' ' <"$linux_out.log")"
  elif ! cmp -s "$linux_out" "$windows_out"; then
    verdict=FAIL
    detail="the files differ: $(cmp "$linux_out" "$windows_out" 2>&1 | head -1)"
  else
    local size got_bits got_compression=-
    size=$(field "$linux_out" 14 4)
    if [ "$size" = 12 ]; then
      got_bits=$(field "$linux_out" 24 2)
    else
      got_bits=$(field "$linux_out" 28 2)
      got_compression=$(field "$linux_out" 30 4)
    fi
    detail="header $size, $got_bits bits, compression $got_compression, $(stat -c %s "$linux_out") bytes"
    if [ "$size $got_bits $got_compression" != "$expected" ]; then
      verdict=FAIL
      detail="$detail; expected $expected"
    fi
  fi
  echo "$verdict $source ${flags:-(no options)}: $detail"
}
export -f save_both field run_windows winpath
export work ZQ_REFERENCE_HOST ZQ_HOST_EXE ZQ_WINE

jobs="$(nproc 2>/dev/null || echo 2)"
awk -F'\t' '{ print NR; print $1; print $2; print $3 }' "$cases" |
  xargs -d '\n' -n 4 -P "$jobs" bash -c 'save_both "$0" "$1" "$2" "$3"' >"$work/results.txt"

sort -k2 "$work/results.txt"
total=$(wc -l <"$work/results.txt")
failed=$(grep -c '^FAIL' "$work/results.txt" || true)
[ "$total" -eq "$(wc -l <"$cases")" ] || fail "only $total of $(wc -l <"$cases") saves ran"
[ "$failed" -eq 0 ] || fail "$failed of $total saves differ between Windows and Linux"
echo "all $total saves agree"
