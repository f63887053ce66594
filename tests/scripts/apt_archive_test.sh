#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/apt-archive on a table of made-up machines: each a root with its
# etc/apt sources (and os-release), and the archive it must print, or the
# error it must give when no entry fits. The addresses are reserved test
# names and local paths: nothing is fetched.
set -euo pipefail
export LC_ALL=C.UTF-8
helper=$(cd "$(dirname "$0")/../.." && pwd)/scripts/apt-archive

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavik-apt-archive-test.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0

# machine NAME CODENAME: a fresh root for one case, with its os-release.
machine() {
  root=$WORK/$1
  mkdir -p "$root/etc/apt/sources.list.d"
  if [ -n "$2" ]; then printf 'ID=debian\nVERSION_CODENAME=%s\n' "$2" >"$root/etc/os-release"; fi
}
# sources NAME: the deb822 file NAME.sources from standard input.
sources() { cat >"$root/etc/apt/sources.list.d/$1.sources"; }
# list [NAME]: sources.list, or sources.list.d/NAME.list, from standard input.
list() {
  if [ -n "${1:-}" ]; then cat >"$root/etc/apt/sources.list.d/$1.list"; else cat >"$root/etc/apt/sources.list"; fi
}

# expect CASE ARCHIVE: the helper prints ARCHIVE for the last machine.
expect() {
  local out
  if ! out=$("$helper" "$root" 2>"$WORK/err"); then
    echo "FAIL: $1: exit $?: $(cat "$WORK/err")" >&2
    failures=$((failures + 1))
  elif [ "$out" != "$2" ]; then
    echo "FAIL: $1: printed '$out', expected '$2'" >&2
    failures=$((failures + 1))
  else
    echo "ok: $1: $out"
  fi
}
# expect_none CASE: exit status 1 and one line that says where it looked.
expect_none() {
  local out status=0
  out=$("$helper" "$root" 2>"$WORK/err") || status=$?
  if [ "$status" -ne 1 ] || [ -n "$out" ] || [ "$(wc -l <"$WORK/err")" -ne 1 ] ||
     ! grep -qF "$root/etc/apt/sources.list" "$WORK/err"; then
    echo "FAIL: $1: exit $status, printed '$out', error '$(cat "$WORK/err")'" >&2
    failures=$((failures + 1))
  else
    echo "ok: $1: $(cat "$WORK/err")"
  fi
}

# Debian 12 as installed: the release with -updates, then security.
machine deb822 bookworm
sources debian <<'S'
Types: deb
URIs: http://archive.test/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://archive.test/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
S
expect "deb822, release and security" "http://archive.test/debian"

# Security, a source-only entry, a disabled one and backports come first:
# none of them is the release's archive.
machine deb822-order bookworm
sources debian <<'S'
# the security archive first
Types: deb
URIs: http://security.test/debian-security
Suites: bookworm-security
Components: main contrib

Types: deb-src
URIs: http://sources.test/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://disabled.test/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb
URIs: http://backports.test/debian
Suites: bookworm-backports
Components: main

Types: deb deb-src
URIs: http://first.test/debian http://second.test/debian
Suites: bookworm
Components: contrib
 main non-free-firmware
S
expect "deb822, the release after the others, components continued" "http://first.test/debian"

# A third party's repository with a plain suite and main, read before
# Debian's: the entry of this machine's own release wins.
machine third-party trixie
sources a-vendor <<'S'
Types: deb
URIs: https://vendor.test/repo
Suites: nodistro
Components: main
S
sources debian <<'S'
Types: deb
URIs: http://archive.test/debian
Suites: trixie trixie-updates
Components: main
S
expect "third party before Debian" "http://archive.test/debian"
rm "$root/etc/os-release"
expect "third party before Debian, no os-release: the first that fits" "https://vendor.test/repo"

# A local archive, as a test or an offline school server has it.
machine local bookworm
sources local <<S
Types: deb
URIs: file://$WORK/archive
Suites: bookworm
Components: main
S
expect "file: URI" "file://$WORK/archive"

# The one-line format, with comments, options, sources and security.
machine classic bookworm
list <<'L'
# deb http://commented.test/debian bookworm main
deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_ - Official amd64 DVD Binary-1]/ bookworm main
deb-src http://sources.test/debian bookworm main
deb http://security.test/debian-security bookworm-security main
  deb [ arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] http://archive.test/debian bookworm main contrib # the archive
deb http://archive.test/debian bookworm-updates main
L
expect "sources.list" "http://archive.test/debian"

# sources.list is read before sources.list.d, as apt reads them.
machine both bookworm
list <<'L'
deb http://list.test/debian bookworm main
L
sources debian <<'S'
Types: deb
URIs: http://sources.test/debian
Suites: bookworm
Components: main
S
expect "sources.list before sources.list.d" "http://list.test/debian"

machine list-d bookworm
list debian <<'L'
deb [trusted=yes] file:/srv/archive bookworm main
L
expect "sources.list.d/*.list" "file:/srv/archive"

# Nothing that fits: an error, not a guess.
machine empty bookworm
expect_none "no sources at all"

machine commented bookworm
list <<'L'
# deb http://archive.test/debian bookworm main
#deb http://archive.test/debian bookworm main
L
sources debian <<'S'
#Types: deb
#URIs: http://archive.test/debian
#Suites: bookworm
#Components: main
S
expect_none "everything commented out"

machine only-security bookworm
sources debian <<'S'
Types: deb
URIs: http://security.test/debian-security
Suites: bookworm-security
Components: main

Types: deb
URIs: http://archive.test/debian
Suites: bookworm
Components: contrib non-free
S
expect_none "security, and the release without main"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed" >&2; exit 1; }
