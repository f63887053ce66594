#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints a run of 15 problems through a real CUPS spooler into a cups-pdf
# queue and checks that the four pages came out as four jobs, four one-page
# PDF files. The spooler is a cupsd of our own (cups_server.sh) with the PDF
# queue as its default printer.
#
#   cups_print_test.sh PRINT_RUN
#
# Exit codes: 0 passed, 1 failed, 77 skipped (not root).
set -euo pipefail

print_run=${1:?usage: cups_print_test.sh PRINT_RUN}
limit=15
expected_files=4
queue=tavikpdf

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the print-spooler test starts cupsd and must run as root"
  exit 77
fi

source "$(dirname "$0")/cups_server.sh"
tag="taviktest$$"
cups_start "$queue" "$tag"

before=$(find "$cups_out" -maxdepth 1 -name '*.pdf' 2>/dev/null | sort || true)

echo "printing $limit problems"
run_log="$cups_work/log/print_run.log"
if ! QT_QPA_PLATFORM=offscreen timeout 120 "$print_run" --limit "$limit" --doc-name "$tag" \
  >"$run_log" 2>&1; then
  cat "$run_log"
  cups_show_logs
  fail "print_run failed"
fi
cat "$run_log"
grep -q "printer \"$queue\"" "$run_log" || fail "print_run did not print on the default printer $queue"

# Wait for the spooler to work off the jobs and cups-pdf to write the files.
cups_wait_files "$queue" "$expected_files"
files=("${cups_files[@]}")

jobs=$(timeout 5 lpstat -W completed -o "$queue" | wc -l)
echo "completed jobs: $jobs; files: ${#files[@]}"
printf '  %s\n' "${files[@]}"
[ "$jobs" -eq "$expected_files" ] || { cups_show_logs; fail "expected $expected_files jobs, got $jobs"; }
[ "${#files[@]}" -eq "$expected_files" ] || { cups_show_logs; fail "expected $expected_files PDF files, got ${#files[@]}"; }
for f in "${files[@]}"; do
  grep -qxF "$f" <<<"$before" && fail "$f was there before the run"
  pages=$(timeout 30 pdfinfo "$f" | sed -n 's/^Pages:[[:space:]]*//p')
  [ "$pages" = 1 ] || fail "$f has ${pages:-no} pages, expected 1"
done
echo "PASS: $expected_files jobs gave $expected_files one-page PDF files"
