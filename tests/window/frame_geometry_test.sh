#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs frame_geometry_test twice on an X server of its own (Xvfb): first with
# no window manager, then under openbox, Debian's light window manager,
# whose frame (title bar and borders) the window's outer size includes.
#   frame_geometry_test.sh <window_frame_geometry_test> [QTest arguments]
set -euo pipefail

driver=${1:?usage: $0 <window_frame_geometry_test> [QTest arguments]}
shift

for tool in Xvfb openbox xwininfo xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (scripts/install-deps installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-frame.XXXXXX")
xvfb_pid=""
wm_pid=""
cleanup() {
  for pid in "$wm_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb chooses a free display itself and writes its number once it is ready.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

echo "--- without a window manager"
TAVIK_WINDOW_MANAGER=none "$driver" "$@"

# openbox with its default configuration, in a home of its own.
HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { cat "$work/openbox.log" >&2; echo "FAIL: openbox did not start" >&2; exit 1; }

echo "--- under openbox"
TAVIK_WINDOW_MANAGER=openbox "$driver" "$@"
