#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tavik worksheet --printer through a real CUPS spooler (the private cupsd
# and cups-pdf queue of tests/printing/cups_server.sh): a named queue and the
# default queue in its three spellings each get the whole run as one job,
# whose document is the PDF that -o writes for the same options and seed and
# comes out of cups-pdf with all its pages; a queue that does not exist is
# refused with exit status 1 and CUPS's reason, and no job.
#
#   cups_worksheet_test.sh TAVIK
#
# Exit codes: 0 passed, 1 failed, 77 skipped (not root).
set -euo pipefail

tavik=${1:?usage: cups_worksheet_test.sh TAVIK}
queue=tavikpdf

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the print-spooler test starts cupsd and must run as root"
  exit 77
fi
for tool in pdftotext pdfinfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (poppler-utils)"; exit 1; }
done

source "$(dirname "$0")/../printing/cups_server.sh"
# Every job's title, and so every cups-pdf file name, holds the seed; one
# seed prefix of our own keeps other runs' files out of the count.
base="9$$"
cups_start "$queue" "$base"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8
out="$cups_work/out"
mkdir -p "$out"

# Each case: the seed's suffix, the pages, the words of the printed run
# (--seed is added), and the same sheets' options for -o.
cases=(
  "1|8|--kind 3 --whole --count 15 --sets 2 --printer $queue|--kind 3 --whole --count 15 --sets 2"
  "2|2|--kind 約分 --printer|--kind 7"
  "3|6|--sets 3 --hard --printer --count 8|--count 8 --hard --sets 3"
  "4|2|--printer '' --kind 5|--kind かけ算"
  "5|4|--count 11 --printer=$queue|--count 11"
  "6|6|--answers at-end --sets ３ --printer $queue|--sets 3 --answers at-end"
)

jobs_sent=0
for c in "${cases[@]}"; do
  IFS='|' read -r suffix pages printed_words options <<<"$c"
  seed="$base$suffix"
  eval "words=(--seed $seed $printed_words)"
  echo "tavik worksheet ${words[*]}"
  status=0
  timeout 60 "$tavik" worksheet "${words[@]}" >"$out/stdout" 2>"$out/stderr" || status=$?
  [ "$status" -eq 0 ] || { cat "$out/stderr"; cups_show_logs; fail "exit status $status"; }
  [ ! -s "$out/stdout" ] || fail "wrote to standard output: $(head -c 200 "$out/stdout")"
  grep -q "job $queue-[0-9]* sent" "$out/stderr" || fail "no job reported: $(cat "$out/stderr")"
  [ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "more than one line on standard error: $(cat "$out/stderr")"
  job=$(sed -n "s/.*job $queue-\([0-9]*\) sent.*/\1/p" "$out/stderr")
  jobs_sent=$((jobs_sent + 1))

  # What the spooler received is what -o writes for the same words.
  eval "file_words=($options --seed $seed -o $out/direct-$suffix.pdf)"
  "$tavik" worksheet "${file_words[@]}" 2>&1 || fail "the same sheets as a file failed"
  sent=$(printf '%s/spool/d%05d-001' "$cups_work" "$job")
  for _ in $(seq 100); do [ -s "$sent" ] && break; sleep 0.1; done
  [ -s "$sent" ] || { ls -la "$cups_work/spool"; fail "job $job has no document in the spool"; }
  got=$(pdftotext -layout "$sent" - | md5sum)
  want=$(pdftotext -layout "$out/direct-$suffix.pdf" - | md5sum)
  [ "$got" = "$want" ] || fail "job $job is not the worksheet of seed $seed"

  # And cups-pdf printed it: one file of all the pages.
  cups_wait_files "$queue" "$jobs_sent"
  mapfile -t mine < <(printf '%s\n' "${cups_files[@]}" | grep -- "seed_${seed}_" || true)
  [ "${#mine[@]}" -eq 1 ] || { printf '  %s\n' "${cups_files[@]}"; cups_show_logs; fail "expected one printed file for seed $seed, found ${#mine[@]}"; }
  printed=$(pdfinfo "${mine[0]}" 2>/dev/null | sed -n 's/^Pages:[[:space:]]*//p')
  [ "$printed" = "$pages" ] || fail "${mine[0]} has ${printed:-no} pages, expected $pages"
  echo "  job $job: $pages pages, the same text as -o"
done

# A queue that does not exist: status 1, CUPS's reason, nothing sent.
status=0
"$tavik" worksheet --seed "${base}9" --printer nosuchqueue >"$out/stdout" 2>"$out/stderr" || status=$?
[ "$status" -eq 1 ] || fail "a missing queue gave exit status $status"
grep -q 'nosuchqueue.*does not exist' "$out/stderr" || fail "no reason given: $(cat "$out/stderr")"
[ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "more than one line on standard error: $(cat "$out/stderr")"

completed=$(timeout 5 lpstat -W completed -o "$queue" | wc -l)
[ "$completed" -eq "$jobs_sent" ] || fail "expected $jobs_sent completed jobs, got $completed"
echo "PASS: $jobs_sent runs gave $jobs_sent jobs; a missing queue was refused"
