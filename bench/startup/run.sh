#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and memory of the tavik window against a bare Qt widgets
# window with about as many controls, side by side in one run under Xvfb,
# then the time from a key press in the answer boxes to the painted feedback.
#
#   bench/startup/run.sh [build-dir] [runs]     (defaults: build, 31)
#
# Budget: start-up at most 1.25 times the bare window's, resident memory at
# most 1.3 times, a key press painted within one 16 ms frame. The script
# prints the figures and exits non-zero when a budget is exceeded.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$(cd "${1:-build}" && pwd)
runs=${2:-31}

for exe in app/tavik bench/startup/tavik_bare_window bench/startup/tavik_map_watch \
           bench/startup/tavik_keypress_latency; do
  if [ ! -x "$build/$exe" ]; then
    echo "startup bench: $build/$exe is missing; build first (cmake --build $build)" >&2
    exit 2
  fi
done

# A display of our own, so nothing else draws meanwhile.
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "startup bench: no free X display number" >&2; exit 2; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

watch="$build/bench/startup/tavik_map_watch"
settle=1000  # ms after the window is viewable before the memory is read
tavik_ms=() tavik_kb=() bare_ms=() bare_kb=()
cd "$root/assets"
# One untimed start of each warms the disk cache; then they alternate.
"$watch" 300 "$build/app/tavik" >/dev/null 2>&1
"$watch" 300 "$build/bench/startup/tavik_bare_window" >/dev/null 2>&1
for _ in $(seq "$runs"); do
  read -r ms kb < <("$watch" "$settle" "$build/app/tavik" 2>/dev/null)
  tavik_ms+=("$ms") tavik_kb+=("$kb")
  read -r ms kb < <("$watch" "$settle" "$build/bench/startup/tavik_bare_window" 2>/dev/null)
  bare_ms+=("$ms") bare_kb+=("$kb")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
least() { printf '%s\n' "$@" | sort -g | head -1; }
tm=$(median "${tavik_ms[@]}") bm=$(median "${bare_ms[@]}")
tl=$(least "${tavik_ms[@]}") bl=$(least "${bare_ms[@]}")
tk=$(median "${tavik_kb[@]}") bk=$(median "${bare_kb[@]}")

echo "start-up until the window is viewable, and resident memory ${settle} ms later"
echo "($runs alternating runs each under Xvfb $display; load average $(cut -d' ' -f1 /proc/loadavg)):"
printf '  %-12s median %6.1f ms  fastest %6.1f ms  memory %7d kB\n' \
  tavik "$tm" "$tl" "$tk" "bare window" "$bm" "$bl" "$bk"
status=0
# The budget holds for the medians; the fastest runs show the cost without
# the noise of other work on the machine.
awk -v t="$tm" -v b="$bm" -v tl="$tl" -v bl="$bl" 'BEGIN { r = t / b; printf "  start-up ratio %.2f (fastest runs %.2f), budget 1.25: %s\n", r, tl / bl, (r <= 1.25 ? "ok" : "OVER"); exit !(r <= 1.25) }' || status=1
awk -v t="$tk" -v b="$bk" 'BEGIN { r = t / b; printf "  memory ratio   %.2f, budget 1.30: %s\n", r, (r <= 1.30 ? "ok" : "OVER"); exit !(r <= 1.30) }' || status=1

echo "key press to painted feedback (budget 16 ms):"
"$build/bench/startup/tavik_keypress_latency" 50 | tee /tmp/tavik-keypress.$$ | sed 's/^/  /'
worst=$(awk '{print $(NF-3)}' /tmp/tavik-keypress.$$ | sort -g | tail -1)
rm -f /tmp/tavik-keypress.$$
awk -v w="$worst" 'BEGIN { exit !(w <= 16) }' || { echo "  a key press took longer than 16 ms"; status=1; }
exit $status
