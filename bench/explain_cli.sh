#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole `tavik explain --json` process over 10^5 lines of standard input,
# a term's worth of a school's marked answers: problems of all seven kinds,
# with and without whole parts, each with a child's answer (mostly wrong, so
# that every line is diagnosed, some right, some right but unreduced).
# Budget: a median of at most 2 s.
#
#   bench/explain_cli.sh [build-dir] [runs]     (defaults: build, 10)
#
# With hyperfine (scripts/install-deps installs it) it reports hyperfine's
# figures; without, it times a loop itself. Prints the median and exits
# non-zero when it is over the budget.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
tavik=$build/app/tavik
budget_ms=2000
lines=100000
[ -x "$tavik" ] || { echo "explain bench: $tavik is missing; build first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-explain-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The same lines every time: a small linear congruential generator in awk.
awk -v n="$lines" 'BEGIN {
  s = 2026
  for (i = 0; i < n; i++) {
    s = (s * 1103515245 + 12345) % 2147483648; b = 2 + s % 11
    s = (s * 1103515245 + 12345) % 2147483648; a = 1 + s % (b - 1)
    s = (s * 1103515245 + 12345) % 2147483648; d = 2 + s % 11
    s = (s * 1103515245 + 12345) % 2147483648; c = 1 + s % (d - 1)
    s = (s * 1103515245 + 12345) % 2147483648; w = s % 4
    kind = i % 7
    if (kind == 1 || kind == 3) {                    # subtraction: never below 0
      if (kind == 1) d = b
      if (kind == 1 && c >= b) c = b - 1
      p = (w + 1) " " a "/" b " - " c "/" d
      answer = w "/" (b > d ? b - d : d - b)        # the smaller-from-larger kind of slip
    } else if (kind == 0 || kind == 2) {
      if (kind == 0) { d = b; if (c >= b) c = b - 1 }
      p = a "/" b " + " w " " c "/" d
      answer = (i % 3 == 0) ? (a + c) "/" (b + d) : (a * d + c * b) "/" (b * d)
    } else if (kind == 4) {
      p = a "/" b " × " c "/" d
      answer = (i % 2) ? (a * c) "/" b : (a * d) "/" (b * c)
    } else if (kind == 5) {
      p = w " " a "/" b " ÷ " c "/" d
      answer = (a * c) "/" (b * d)
    } else {
      p = (a * d) "/" (b * d)
      answer = (a * d - 1) "/" (b * d - 1)
    }
    printf "%s\t%s\n", p, answer
  }
}' >"$work/lines.tsv"

# Every line must be one JSON object and none an error.
"$tavik" explain --json <"$work/lines.tsv" >"$work/out.json"
objects=$(wc -l <"$work/out.json")
errors=$(grep -c '^{"error"' "$work/out.json" || true)
[ "$objects" -eq "$lines" ] && [ "$errors" -eq 0 ] || {
  echo "explain bench: $objects objects, $errors errors for $lines lines" >&2
  grep -m 3 '^{"error"' "$work/out.json" >&2
  exit 1
}
echo "explain bench: tavik explain --json < $lines lines ($(grep -c '"verdict": "wrong"' "$work/out.json") wrong)"

if command -v hyperfine >/dev/null; then
  # Through the shell for the redirection; hyperfine takes off the shell's
  # own start-up.
  hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" \
    "'$tavik' explain --json <'$work/lines.tsv' >/dev/null"
  median_ms=$(tr ',' '\n' <"$work/times.json" | sed -n 's/.*"median":[[:space:]]*\([0-9.e-]*\).*/\1/p' |
    head -n 1 | awk '{ printf "%.0f", $1 * 1000 }')
else
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$tavik" explain --json <"$work/lines.tsv" >/dev/null
    echo $((($(date +%s%N) - start) / 1000000))
  done | sort -n >"$work/times"
  median_ms=$(awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : int((t[NR / 2] + t[NR / 2 + 1]) / 2) }' "$work/times")
fi
echo "explain bench: median ${median_ms} ms for $lines lines (budget ${budget_ms} ms)"
[ "$median_ms" -le "$budget_ms" ]
