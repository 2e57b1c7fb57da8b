# The Wine session the tests of the Windows build share: a prefix made
# fresh for each run under the build directory, an Xvfb display, and a
# persistent wineserver. Sourced by every test script with the session's
# settings file (session.env, written by CMake) as its first argument.
#
# Wine on this machine needs three things it does not do by itself: the
# fonts that Debian's wine packages ship linked into the prefix's font
# folder, undecorated windows (Xvfb runs no window manager), and an
# explicit focus on a window before keys are sent to it.
set -euo pipefail

# shellcheck disable=SC1090
source "$1"
shift

export WINEPREFIX="$ZQ_SESSION_DIR/prefix"
export WINEDEBUG=-all
# No prompts to install Mono or Gecko into the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -f "$ZQ_SESSION_DIR/display" ]; then
  DISPLAY=":$(cat "$ZQ_SESSION_DIR/display")"
  export DISPLAY
fi

# The Windows form of a path of this machine: Wine's drive Z: is the root.
winpath() {
  local path
  path="$(realpath -m "$1")"
  printf 'Z:%s' "${path//\//\\}"
}

# Runs a Windows program of this build; its exit status is the program's.
run_windows() {
  "$ZQ_WINE" "$@"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

skip() {
  echo "SKIP: $*"
  # CTest reads this code as skipped (SKIP_RETURN_CODE).
  exit 77
}
