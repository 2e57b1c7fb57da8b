#!/usr/bin/env bash
# Ends the shared Wine session: the wineserver and the Xvfb display that
# session_start.sh started. The prefix stays for a look after the run.
source "$(dirname "$0")/session.sh" "$@"

"$ZQ_WINESERVER" -k 2>/dev/null || true
if [ -f "$ZQ_SESSION_DIR/xvfb.pid" ]; then
  kill "$(cat "$ZQ_SESSION_DIR/xvfb.pid")" 2>/dev/null || true
  rm -f "$ZQ_SESSION_DIR/xvfb.pid" "$ZQ_SESSION_DIR/display"
fi
echo "session stopped; screenshots in $ZQ_ARTIFACT_DIR"
