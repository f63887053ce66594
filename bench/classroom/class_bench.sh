#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The class report on 40 records of 10^4 answers each, made by the real
# recorder: the medians of five runs of the PDF, the summary CSV and the
# answers CSV through the program, then the window's (tavik_class_bench).
#   bench/classroom/class_bench.sh BUILD_DIR [CLASS_DIR]
# Without CLASS_DIR the records are made first (some minutes).
set -euo pipefail
build=$1
class=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$class" ]; then
  class=$work/class
  "$build/tests/classroom/class_fixture_maker" "$class" 40 10000 7
fi
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for what in "-o $work/r.pdf" "--csv $work/s.csv" "--answers $work/a.csv" "-o $work/r.pdf --csv $work/s.csv --answers $work/a.csv"; do
  for run in 1 2 3 4 5; do
    start=$(date +%s.%N)
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=offscreen "$build/app/tavik" class "$class" $what
    echo "$(date +%s.%N) - $start" | bc
  done | median | xargs printf "tavik class %s: median %.2f s\n" "${what//$work\//}"
done
QT_QPA_PLATFORM=offscreen "$build/bench/classroom/tavik_class_bench" "$class" 5 | tail -1
