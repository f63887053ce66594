#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real-keys test (real_keys_test.cpp) on an X server of its own:
# Xvfb with the keyboard's auto-repeat on at a fixed rate, so that a key held
# down through XTEST is repeated by the server as a learner's keyboard is.
#   real_keys_test.sh <window_real_keys_test> [QTest arguments]
set -euo pipefail

driver=${1:?usage: $0 <window_real_keys_test> [QTest arguments]}
shift

for tool in Xvfb xdotool xset; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (scripts/install-deps installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-real-keys.XXXXXX")
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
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

# Repeats after 500 ms, then 25 a second: two seconds held give some 37.
xset r on
xset r rate 500 25

export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
"$driver" "$@"
