#!/usr/bin/env bash
# Inside a virtual screen: a window manager, then the walks of the main program and the designer.
# Usage: walk.sh BUILD FOLDER
set -uo pipefail
build="$1" out="$2"
openbox >/dev/null 2>&1 &
wm=$!
# The walk's windows are placed and maximised as on a desktop only once the manager runs.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
status=0
export QT_QPA_PLATFORM=xcb
"$build/tests/screen_pictures" "$out" || status=1
"$build/tests/designer_pictures" "$out" "$build/stage/NREP/进度支付/标准报表/进度款支付证书.rpt" || status=1
kill "$wm"
wait "$wm" 2>/dev/null
exit $status
