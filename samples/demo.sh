#!/usr/bin/env bash
# The demonstration: sample pictures that make_samples.py draws (a 12-colour
# palette picture, its gray version, a colour gradient, a black-and-white
# picture) saved by zqhost in every BMP layout the module offers for them,
# read back into PNG and compared pixel for pixel with the sample.
#
#   bash samples/demo.sh BUILD_DIR
#
# The files stay in BUILD_DIR/demo for a look afterwards.
set -euo pipefail
build="${1:-build}"
zqhost="$build/host/zqhost"
out="$build/demo"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

[ -x "$zqhost" ] || { echo "no zqhost in $build; build the project first" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
python3 "$here/make_samples.py" "$out"

echo "== modules"
"$zqhost" modules
echo
echo "== $out/palette.png"
"$zqhost" info "$out/palette.png"
echo

# sample   file name   flags                       layout shown in the table
layouts=(
  "palette  pal-w4      --depth 4                   Windows  4 bit"
  "palette  pal-w4rle   --depth 4 --rle             Windows  4 bit RLE4"
  "palette  pal-w8      --depth 8                   Windows  8 bit"
  "palette  pal-w8rle   --depth 8 --rle             Windows  8 bit RLE8"
  "palette  pal-os2-4   --header os2 --depth 4      OS/2     4 bit"
  "palette  pal-os2-8   --header os2 --depth 8      OS/2     8 bit"
  "gray     gray-w8     --depth 8                   Windows  8 bit"
  "gray     gray-w8rle  --depth 8 --rle             Windows  8 bit RLE8"
  "colour   rgb-w24     --depth 24                  Windows 24 bit"
  "colour   rgb-os2-24  --header os2                OS/2    24 bit"
  "black-white bw-w1    --depth 1                   Windows  1 bit"
  "black-white bw-os2-1 --header os2                OS/2     1 bit"
)

printf '%-16s %-22s %9s %9s  %s\n' "sample" "layout" "estimate" "size" "back to PNG"
printf '%-16s %-22s %9s %9s  %s\n' "------" "------" "--------" "----" "-----------"
failures=0
for entry in "${layouts[@]}"; do
  read -r sample name rest <<<"$entry"
  flags="${rest%%  *}"
  layout="$(sed -E 's/^ +//' <<<"${rest#"$flags"}")"
  bmp="$out/$name.bmp"
  # shellcheck disable=SC2086  # the flags are words
  report="$("$zqhost" convert --quiet --verbose "$out/$sample.png" "$bmp" $flags)"
  estimate="$(sed -E 's/.*estimate ([0-9]+) bytes.*/\1/' <<<"$report")"
  size="$(sed -E 's/.*written ([0-9]+) bytes.*/\1/' <<<"$report")"
  "$zqhost" convert --quiet "$bmp" "$out/$name.png"
  "$zqhost" convert --quiet "$out/$name.png" "$out/$name.ppm"
  "$zqhost" convert --quiet "$out/$sample.png" "$out/$sample.ppm"
  if cmp -s "$out/$sample.ppm" "$out/$name.ppm"; then verdict="same pixels"; else verdict="DIFFERENT"; failures=$((failures + 1)); fi
  printf '%-16s %-22s %9s %9s  %s\n' "$sample.png" "$layout" "$estimate" "$size" "$verdict"
done
echo
echo "A file is its estimate filled up with zero bytes to a multiple of four."
echo "Files in $out"
[ "$failures" -eq 0 ]
