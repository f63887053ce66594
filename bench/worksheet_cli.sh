#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole `tavik worksheet` process for a class: 30 sets of 10 problems,
# 60 pages, into a PDF. Budget: a median of at most 2 s.
#
#   bench/worksheet_cli.sh [build-dir] [runs]     (defaults: build, 20)
#
# With hyperfine (scripts/install-deps installs it) it reports hyperfine's
# figures; without, it times a loop itself. Prints the median and exits
# non-zero when it is over the budget.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
tavik=$build/app/tavik
budget_ms=2000
[ -x "$tavik" ] || { echo "worksheet bench: $tavik is missing; build first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-worksheet-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
command=("$tavik" worksheet --kind 異分母たし算 --whole --hard --count 10 --sets 30 --seed 2026
         -o "$work/homework.pdf" --force)
pages=$("${command[@]}" && pdfinfo "$work/homework.pdf" | sed -n 's/^Pages:[[:space:]]*//p')
echo "worksheet bench: ${command[*]/#$work\//}  ($pages pages)"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs "$runs" --export-json "$work/times.json" -N "${command[*]}"
  median_ms=$(tr ',' '\n' <"$work/times.json" | sed -n 's/.*"median":[[:space:]]*\([0-9.e-]*\).*/\1/p' |
    head -n 1 | awk '{ printf "%.0f", $1 * 1000 }')
else
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "${command[@]}"
    echo $((($(date +%s%N) - start) / 1000000))
  done | sort -n >"$work/times"
  median_ms=$(awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : int((t[NR / 2] + t[NR / 2 + 1]) / 2) }' "$work/times")
fi
echo "worksheet bench: median ${median_ms} ms for $pages pages (budget ${budget_ms} ms)"
[ "$median_ms" -le "$budget_ms" ]
