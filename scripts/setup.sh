#!/usr/bin/env bash
# Sets the project up on a fresh Debian machine and runs one job.
#
#   scripts/setup.sh demo   install, build, and run the demonstration on the bundled sample
#   scripts/setup.sh test   install, build, and run every test (plain and sanitizer builds)
#   scripts/setup.sh build  install and build only
#   scripts/setup.sh fuzz [SECONDS]  run every fuzz target for SECONDS (default 600) each
#   scripts/setup.sh windows    cross-build the Windows DLL and zqhost.exe (64-bit) and
#                               run their tests under Wine (part of the test job)
#   scripts/setup.sh windows32  the same for 32-bit Windows; adds the i386 architecture
#                               and wine32 first
#
# Everything it needs comes from Debian's packages by name. Run as root it
# installs them with apt-get; otherwise it lists what is missing and stops.
set -euo pipefail

job="${1:-build}"
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"

packages=(
  g++ cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libncurses-dev tmux python3 python3-pil python3-gi gir1.2-gdkpixbuf-2.0
  binutils-mingw-w64-x86-64
  clang libclang-rt-14-dev
  libstb-dev libgdk-pixbuf-2.0-dev hyperfine imagemagick
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 fonts-wine xvfb xdotool
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "missing packages: ${missing[*]}" >&2
    echo "install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

jobs_count="$(nproc 2>/dev/null || echo 2)"

build_tree() {  # build_tree DIR [cmake options...]
  local dir="$1"; shift
  cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs_count"
}

run_tests() {  # run_tests DIR
  ctest --test-dir "$1" --no-tests=error --output-on-failure -j "$jobs_count" --timeout 600
}

# The Windows build against the real platform headers, and its Wine tests,
# which compare zqhost.exe with the Linux zqhost of build/.
windows_tests() {  # windows_tests PRESET
  cmake --preset "$1" -DZQ_REFERENCE_BUILD_DIR="$top/build" >/dev/null
  cmake --build --preset "$1" -j "$jobs_count"
  ctest --preset "$1" -j "$jobs_count"
}

# wine32 comes from the i386 architecture, which a 64-bit Debian lacks by
# default. The Wine tests make their prefix afresh, so none made before
# wine32 was installed is ever reused.
install_wine32() {
  dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed" && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "wine32 is missing; install it with: sudo dpkg --add-architecture i386 &&" \
      "sudo apt-get update && sudo apt-get install wine32:i386" >&2
    exit 1
  fi
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends wine32:i386 >/dev/null
}

install_packages
case "$job" in
  build)
    build_tree build
    ;;
  demo)
    build_tree build
    bash samples/demo.sh build
    ;;
  test)
    build_tree build
    run_tests build
    echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    build_tree build-sanitize -DZQ_SANITIZE=ON -DZQ_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
    echo "== a short run of every fuzz target"
    bash fuzz/run.sh 30
    echo "== the Windows DLL and zqhost.exe under Wine"
    windows_tests windows-x64
    ;;
  fuzz)
    bash fuzz/run.sh "${2:-600}"
    ;;
  windows)
    build_tree build
    windows_tests windows-x64
    ;;
  windows32)
    install_wine32
    build_tree build
    windows_tests windows-x86
    ;;
  *)
    echo "usage: scripts/setup.sh demo|test|build|fuzz|windows|windows32" >&2
    exit 2
    ;;
esac
