#!/usr/bin/env bash
# Starts the shared Wine session: a fresh prefix (so a prefix made before
# wine32 was installed never lingers), the fonts, undecorated windows, an
# Xvfb display and a wineserver that stays up until session_stop.sh.
source "$(dirname "$0")/session.sh" "$@"

for tool in "$ZQ_WINE" "$ZQ_WINESERVER" "$ZQ_XVFB"; do
  [ -x "$tool" ] || fail "missing tool: $tool (scripts/setup.sh installs it)"
done

"$ZQ_WINESERVER" -k 2>/dev/null || true
rm -rf "$ZQ_SESSION_DIR/prefix" "$ZQ_SESSION_DIR/display" "$ZQ_SESSION_DIR/xvfb.pid"
mkdir -p "$ZQ_SESSION_DIR" "$ZQ_ARTIFACT_DIR"

echo "== creating the prefix $WINEPREFIX"
"$ZQ_WINE" wineboot --init >"$ZQ_SESSION_DIR/wineboot.log" 2>&1 || {
  cat "$ZQ_SESSION_DIR/wineboot.log"
  fail "wineboot could not create the prefix"
}
"$ZQ_WINESERVER" -w

fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
[ -d "$ZQ_WINE_FONTS" ] || fail "no Wine fonts in $ZQ_WINE_FONTS (Debian's fonts-wine ships them)"
ln -sf "$ZQ_WINE_FONTS"/* "$fonts/"
echo "   linked $(ls "$ZQ_WINE_FONTS" | wc -l) fonts"

# Without a window manager a decorated window never gets its frame.
"$ZQ_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null
"$ZQ_WINESERVER" -w

echo "== starting Xvfb"
# -displayfd lets Xvfb choose a free display, so parallel builds never meet.
setsid "$ZQ_XVFB" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
  3>"$ZQ_SESSION_DIR/display" >"$ZQ_SESSION_DIR/xvfb.log" 2>&1 </dev/null &
echo $! >"$ZQ_SESSION_DIR/xvfb.pid"
for _ in $(seq 100); do
  [ -s "$ZQ_SESSION_DIR/display" ] && break
  sleep 0.1
done
[ -s "$ZQ_SESSION_DIR/display" ] || { cat "$ZQ_SESSION_DIR/xvfb.log"; fail "Xvfb did not start"; }
echo "   display :$(cat "$ZQ_SESSION_DIR/display")"

# One wineserver for every test of the run; each program then starts fast.
setsid "$ZQ_WINESERVER" -p >"$ZQ_SESSION_DIR/wineserver.log" 2>&1 </dev/null &
echo "session ready"
