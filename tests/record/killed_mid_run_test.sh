#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills a program in the middle of a practice run with SIGKILL and opens its
# record again: every answer the program had judged is in the file.
#
#   killed_mid_run_test.sh <record_driver> <assets dir>
#
# The driver is the real main window, set up as the program sets it up, on
# the offscreen platform, answering through real key events and printing a
# line after each judged answer. What this shows: an answer is in the file
# by the time the window has judged it, not when the program closes, and a
# kill at any moment leaves a file that opens with all of them. It does not
# show it for the tavik executable itself, whose input no script can type on
# the offscreen platform: real_program_killed_test.sh does that under Xvfb.
set -euo pipefail
driver=$(realpath "$1")
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
cd "$assets"

status=0
for stop_after in 7 40 133; do
  rm -rf "$XDG_DATA_HOME"
  "$driver" practise >"$work/judged" 2>"$work/stderr" &
  pid=$!
  # Wait for that many judged answers, then kill at once, with the program
  # going on answering.
  for _ in $(seq 600); do
    [ "$(grep -c '^judged' "$work/judged" 2>/dev/null || true)" -ge "$stop_after" ] && break
    sleep 0.05
  done
  if ! kill -KILL "$pid" 2>/dev/null; then
    echo "FAIL: the driver ended by itself:"; cat "$work/stderr"; exit 1
  fi
  wait "$pid" 2>/dev/null || true
  judged=$(grep -c '^judged' "$work/judged" || true)
  if [ "$judged" -lt "$stop_after" ]; then
    echo "FAIL: the driver judged only $judged answers"; cat "$work/stderr"; exit 1
  fi
  file=$XDG_DATA_HOME/tavik/records.sqlite
  "$driver" dump "$file" >"$work/rows"
  rows=$(wc -l <"$work/rows")
  # Every judged answer is there, in order and as typed; one more may be, if
  # the kill came between its commit and its line.
  awk '{print $3, $4, $5}' "$work/rows" | head -n "$judged" >"$work/rows-typed"
  awk '{print $3, $4, $5}' "$work/judged" >"$work/judged-typed"
  if [ "$rows" -lt "$judged" ] || [ "$rows" -gt $((judged + 1)) ] ||
     ! diff -q "$work/judged-typed" "$work/rows-typed" >/dev/null; then
    echo "FAIL: killed after $judged judged answers, the record has $rows"
    diff "$work/judged-typed" "$work/rows-typed" | head -20 || true
    status=1
    continue
  fi
  if grep -q 'error box' "$work/stderr"; then
    echo "FAIL: an error box came up:"; cat "$work/stderr"; status=1; continue
  fi
  echo "killed after $judged judged answers (asked for $stop_after): $rows in the record"
done
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
