#!/usr/bin/env bash
# Prints a run of 15 problems through a real CUPS spooler into a cups-pdf
# queue and checks that the four pages came out as four jobs, four one-page
# PDF files. Starts a cupsd of its own (private configuration, spool and
# socket; nothing of the system's CUPS set-up is changed), makes the PDF queue
# its default printer, and stops that cupsd again.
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

fail() {
  echo "FAIL: $*"
  exit 1
}

for tool in cupsd lpadmin lpstat pdfinfo timeout getent; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || fail "the cups-pdf backend is missing (printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || fail "the cups-pdf driver file $ppd is missing"

# Where cups-pdf writes: the Out setting of its configuration, for the user
# who prints (root here).
conf=/etc/cups/cups-pdf.conf
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' "$conf" 2>/dev/null | tail -n 1)
out=${out:-/var/spool/cups-pdf/\${USER\}}
home=$(getent passwd root | cut -d: -f6)
out=${out//\$\{HOME\}/$home}
out=${out//\$\{USER\}/root}
out=${out%/}
echo "cups-pdf writes into $out"

work=$(mktemp -d /tmp/tavik-cups.XXXXXX)
chmod 755 "$work"
mkdir -p "$work/etc/ppd" "$work/etc/ssl" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log"
chmod 1777 "$work/spool/tmp"
tag="taviktest$$"
cupsd_pid=""
out_created=""

cleanup() {
  if [ -n "$cupsd_pid" ] && kill -0 "$cupsd_pid" 2>/dev/null; then
    kill "$cupsd_pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$cupsd_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  # Our own PDF files, and the output folder if this test made it.
  if [ -d "$out" ]; then
    find "$out" -maxdepth 1 -name "*${tag}*" -delete 2>/dev/null || true
    [ -n "$out_created" ] && rmdir "$out" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

[ -d "$out" ] || out_created=yes

cat >"$work/etc/cups-files.conf" <<CONF
SystemGroup root
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
CONF
cat >"$work/etc/cupsd.conf" <<CONF
LogLevel info
Listen $work/cups.sock
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

show_logs() {
  echo "--- cupsd error log (tail) ---"
  tail -n 40 "$work/log/error_log" 2>/dev/null || true
}

export CUPS_SERVER="$work/cups.sock"
unset LPDEST PRINTER

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
up=""
for _ in $(seq 100); do
  if [ -S "$CUPS_SERVER" ] && timeout 5 lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then
    up=yes
    break
  fi
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$up" ] || { cat "$work/log/cupsd.out"; show_logs; fail "cupsd did not come up"; }
echo "cupsd $cupsd_pid listening on $CUPS_SERVER"

# (lpadmin warns that printer drivers are deprecated; the queue works.)
timeout 30 lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>"$work/log/lpadmin.err" ||
  { cat "$work/log/lpadmin.err"; show_logs; fail "lpadmin could not add the $queue queue"; }
timeout 10 lpadmin -d "$queue" || fail "lpadmin could not make $queue the default"
timeout 10 lpstat -d | grep -q "$queue" || fail "$queue is not the default printer"

before=$(find "$out" -maxdepth 1 -name '*.pdf' 2>/dev/null | sort || true)

echo "printing $limit problems"
run_log="$work/log/print_run.log"
if ! QT_QPA_PLATFORM=offscreen timeout 120 "$print_run" --limit "$limit" --doc-name "$tag" \
  >"$run_log" 2>&1; then
  cat "$run_log"
  show_logs
  fail "print_run failed"
fi
cat "$run_log"
grep -q "printer \"$queue\"" "$run_log" || fail "print_run did not print on the default printer $queue"

# Wait for the spooler to work off the jobs and cups-pdf to write the files.
files=()
for _ in $(seq 300); do
  mapfile -t files < <(find "$out" -maxdepth 1 -name "*${tag}*.pdf" 2>/dev/null | sort)
  pending=$(timeout 5 lpstat -o "$queue" 2>/dev/null | wc -l || echo 1)
  if [ "$pending" -eq 0 ] && [ "${#files[@]}" -ge "$expected_files" ]; then
    break
  fi
  sleep 0.5
done

jobs=$(timeout 5 lpstat -W completed -o "$queue" | wc -l)
echo "completed jobs: $jobs; files: ${#files[@]}"
printf '  %s\n' "${files[@]}"
[ "$jobs" -eq "$expected_files" ] || { show_logs; fail "expected $expected_files jobs, got $jobs"; }
[ "${#files[@]}" -eq "$expected_files" ] || { show_logs; fail "expected $expected_files PDF files, got ${#files[@]}"; }
for f in "${files[@]}"; do
  grep -qxF "$f" <<<"$before" && fail "$f was there before the run"
  pages=$(timeout 30 pdfinfo "$f" | sed -n 's/^Pages:[[:space:]]*//p')
  [ "$pages" = 1 ] || fail "$f has ${pages:-no} pages, expected 1"
done
echo "PASS: $expected_files jobs gave $expected_files one-page PDF files"
