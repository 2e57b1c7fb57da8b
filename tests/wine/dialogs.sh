#!/usr/bin/env bash
# The module's dialogs on Wine's dialog manager, driven by keys as a person
# would: the options dialog takes a mnemonic, Space on the check box and
# Enter, and saves what was chosen; Escape cancels the save and leaves the
# existing target as it was; the about box stays open on Escape and closes
# on Enter. A screenshot of each dialog is kept in the artifacts folder.
source "$(dirname "$0")/session.sh" "$@"

[ -f "$ZQ_HOST_EXE" ] || skip "zqhost.exe is not built"
[ -x "$ZQ_REFERENCE_HOST" ] || fail "no Linux zqhost at $ZQ_REFERENCE_HOST (build the Linux tree first)"
[ -f "$ZQ_DIALOG_PROBE_EXE" ] || fail "dialog_probe.exe is not built"
[ -n "${DISPLAY:-}" ] || fail "the session has no display"
for tool in "$ZQ_XDOTOOL" "$ZQ_IMPORT"; do
  [ -x "$tool" ] || fail "missing tool: $tool (scripts/setup.sh installs it)"
done

work="$ZQ_SESSION_DIR/dialogs"
rm -rf "$work"
mkdir -p "$work" "$ZQ_ARTIFACT_DIR"
python3 "$(dirname "$0")/make_sources.py" "$work/sources"
source_file="$work/sources/gray.pgm"

# Waits for a visible window of zqhost.exe, by name when one is given;
# prints its id.
find_window() {  # find_window [NAME]
  local found=""
  for _ in $(seq 150); do
    if [ -n "${1:-}" ]; then
      found=$("$ZQ_XDOTOOL" search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
    else
      found=$("$ZQ_XDOTOOL" search --onlyvisible --class 'zqhost' 2>/dev/null | head -1) || true
    fi
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || return 1
  echo "$found"
}

# Focus first: with no window manager nothing else gives a window the keys.
send_keys() {  # send_keys WINDOW KEY...
  local window="$1"
  shift
  "$ZQ_XDOTOOL" windowfocus --sync "$window"
  for key in "$@"; do
    "$ZQ_XDOTOOL" key --delay 50 "$key"
    sleep 0.3
  done
}

screenshot() {  # screenshot WINDOW NAME
  "$ZQ_IMPORT" -window "$1" "$ZQ_ARTIFACT_DIR/$ZQ_WINE_ARCH-$2.png"
  echo "   screenshot $ZQ_ARTIFACT_DIR/$ZQ_WINE_ARCH-$2.png"
}

# Waits for a background program of this shell; sets status to its exit
# status, or to "timeout" after it was stopped.
finish() {  # finish PID
  status=0
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    status=timeout
    return
  fi
  wait "$1" || status=$?
}

still_running() {  # still_running PID
  kill -0 "$1" 2>/dev/null
}

# The open dialog against its template in the module file: every control's
# class, text and rectangle, the caption, and the placement.
check_against_template() {  # check_against_template DIALOG_ID NAME
  run_windows "$ZQ_DIALOG_PROBE_EXE" "$(winpath "$ZQ_MODULE_FILE")" "$1" >"$work/$2.probe" 2>&1 ||
    { cat "$work/$2.probe"; fail "the $2 on screen differs from its template"; }
  sed 's/^/   /' "$work/$2.probe" | tr -d '\r'
}

field() {  # field FILE OFFSET BYTES: little-endian unsigned
  od -An -t u"$3" -j "$2" -N "$3" "$1" | tr -d ' '
}

echo "== options dialog: '4' (mnemonic of \"&4 bit\"), Tab, Space on \"Compress (RLE)\", Enter"
chosen="$work/chosen.bmp"
run_windows "$ZQ_HOST_EXE" convert "$(winpath "$source_file")" "$(winpath "$chosen")" --interactive --quiet \
  >"$work/chosen.log" 2>&1 </dev/null &
pid=$!
dialog=$(find_window "BMP Options") || fail "the options dialog did not appear: $(cat "$work/chosen.log")"
sleep 0.5
screenshot "$dialog" options-opened
check_against_template 16001 "options dialog"
send_keys "$dialog" 4 Tab space
screenshot "$dialog" options-chosen
send_keys "$dialog" Return
finish $pid
[ "$status" = 0 ] || fail "the save after Enter ended with $status: $(cat "$work/chosen.log")"
[ -f "$chosen" ] || fail "nothing was saved"
layout="$(field "$chosen" 14 4) $(field "$chosen" 28 2) $(field "$chosen" 30 4)"
[ "$layout" = "40 4 2" ] || fail "saved header size, bit count, compression '$layout', expected '40 4 2' (RLE4)"
"$ZQ_REFERENCE_HOST" convert "$source_file" "$work/reference.bmp" --header windows --depth 4 --rle --quiet
cmp -s "$chosen" "$work/reference.bmp" || fail "the saved file differs from the Linux build's RLE4 file"
echo "   saved a Windows RLE4 file, identical to the Linux build's"

echo "== options dialog: Escape cancels the save and keeps the target"
kept="$work/kept.bmp"
printf 'an existing file' >"$kept"
run_windows "$ZQ_HOST_EXE" convert "$(winpath "$source_file")" "$(winpath "$kept")" --interactive --quiet \
  >"$work/cancelled.log" 2>&1 </dev/null &
pid=$!
dialog=$(find_window "BMP Options") || fail "the options dialog did not appear: $(cat "$work/cancelled.log")"
sleep 0.5
send_keys "$dialog" Escape
finish $pid
[ "$status" = 3 ] || fail "Escape ended the save with $status, expected 3 (cancelled): $(cat "$work/cancelled.log")"
[ "$(cat "$kept")" = 'an existing file' ] || fail "the cancelled save changed the target"
leftovers=$(find "$work" -maxdepth 1 -name '.*.tmp' | wc -l)
[ "$leftovers" -eq 0 ] || fail "the cancelled save left $leftovers temporary files"
echo "   cancelled (exit 3), target untouched"

echo "== about box: Escape leaves it open, Enter closes it"
run_windows "$ZQ_HOST_EXE" about --interactive >"$work/about.log" 2>&1 </dev/null &
pid=$!
box=$(find_window) || fail "the about box did not appear: $(cat "$work/about.log")"
sleep 0.5
screenshot "$box" about-box
check_against_template 16000 "about box"
send_keys "$box" Escape
sleep 0.5
still_running $pid || fail "Escape closed the about box"
send_keys "$box" Return
finish $pid
[ "$status" = 0 ] || fail "the about box ended with $status after Enter: $(cat "$work/about.log")"
echo "   stayed open on Escape, closed on Enter"
