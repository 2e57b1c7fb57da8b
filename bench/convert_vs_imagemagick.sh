#!/usr/bin/env bash
# Whole-process comparison of zqhost with ImageMagick's convert on one large
# 24-bit picture, both ways: BMP to PPM and PPM to BMP, with hyperfine.
#
#   bench/convert_vs_imagemagick.sh BUILD_DIR [WIDTH HEIGHT]
#
# The picture (6000 x 4000 unless given) is made by ImageMagick from a fixed
# seed in a temporary folder that is removed at the end. Prints hyperfine's
# tables and, for each direction, zqhost's mean time over convert's.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1/host/zqhost" ]; then
  echo "usage: $0 BUILD_DIR [WIDTH HEIGHT]   (BUILD_DIR holds host/zqhost)" >&2
  exit 2
fi
zqhost="$(cd "$1" && pwd)/host/zqhost"
width="${2:-6000}"
height="${3:-4000}"

# ImageMagick's own program, not a wrapper that may sit before it on PATH.
magick=""
for name in convert-im6.q16 magick convert; do
  if command -v "$name" >/dev/null; then
    magick="$(command -v "$name")"
    break
  fi
done
for tool in hyperfine python3; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done
[ -n "$magick" ] || { echo "$0: ImageMagick's convert is missing" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/zqconvert-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "making a ${width}x${height} picture with $magick" >&2
"$magick" -seed 7 -size "${width}x${height}" plasma:fractal -depth 8 big.ppm
"$zqhost" convert big.ppm big.bmp --quiet

# Each run writes a new file, as saving a new document does.
hyperfine --warmup 2 --runs 10 --export-json to-ppm.json \
  --prepare 'rm -f out.ppm' \
  -n "zqhost convert big.bmp big.ppm" "'$zqhost' convert big.bmp out.ppm --quiet" \
  -n "ImageMagick convert big.bmp big.ppm" "'$magick' big.bmp out.ppm"
hyperfine --warmup 2 --runs 10 --export-json to-bmp.json \
  --prepare 'rm -f out.bmp' \
  -n "zqhost convert big.ppm big.bmp" "'$zqhost' convert big.ppm out.bmp --quiet" \
  -n "ImageMagick convert big.ppm big.bmp" "'$magick' big.ppm out.bmp"

python3 - to-ppm.json to-bmp.json <<'EOF'
import json, sys
for path in sys.argv[1:]:
    ours, theirs = json.load(open(path))["results"]
    print(f"{ours['command']}: {ours['mean'] * 1000:.1f} ms, "
          f"{theirs['command']}: {theirs['mean'] * 1000:.1f} ms, "
          f"ratio {ours['mean'] / theirs['mean']:.2f} (target at most 0.60)")
EOF
