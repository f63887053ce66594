#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed manual page formats without a warning from man or groff, has
# a NAME line that whatis can index, names this version, and documents the
# data files, the seven kinds and every option that the bash completion
# offers, and no worksheet option that it does not.
source "$(dirname "$0")/common.sh"

prefix="$WORK/prefix"
install_to "$prefix"
page="$prefix/share/man/man1/tavik.1.gz"
[ -f "$page" ] || fail "no manual page at $page"
gzip -t "$page" || fail "$page is not gzip'ed"
gzip -dc "$page" >"$WORK/tavik.1"

# man_warnings FILE: what man and groff say while formatting FILE (gzip'ed or
# not), the first lines of it.
man_warnings() {
  { man --warnings -E UTF-8 -l "$1" >/dev/null; } 2>&1 | head -20
  gzip -dcf "$1" | groff -ww -z -k -man -Tutf8 2>&1 | head -20
}

# Control: a page with a misspelt macro and a bad escape is noticed.
printf '.TH BROKEN 1\n.SH NAME\nbroken \\- a test\n.XX nothing\n\\qtext\n' >"$WORK/broken.1"
[ -n "$(man_warnings "$WORK/broken.1")" ] || fail "man --warnings did not notice a broken page"

echo "man --warnings -l $page"
out=$(man_warnings "$page")
[ -z "$out" ] || fail "man/groff warn about the page: $out"

whatis=$(lexgrog "$page") || fail "lexgrog cannot read the NAME section: $whatis"
grep -q '"tavik - .*fraction' <<<"$whatis" || fail "NAME line: $whatis"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")
grep -q "^\.TH TAVIK 1 [0-9-]* \"tavik $version\"" "$WORK/tavik.1" \
  || fail "the page's .TH line does not name tavik $version: $(grep '^\.TH' "$WORK/tavik.1")"

# The formatted text, as a reader sees it (man leaves out the overstrikes of
# bold and underline when it writes to a file).
MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null >"$WORK/tavik.txt"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "THE WORKSHEET SUBCOMMAND" "THE EXPLAIN SUBCOMMAND" "EXIT STATUS" FILES EXAMPLES; do
  grep -qx "$section" "$WORK/tavik.txt" || fail "no section $section"
done
for f in "${DATA_FILES[@]}"; do
  grep -qw -- "$f" "$WORK/tavik.txt" || fail "the page does not mention $f"
done
for kind in 同分母たし算 同分母ひき算 異分母たし算 異分母ひき算 かけ算 わり算 約分; do
  grep -q -- "$kind" "$WORK/tavik.txt" || fail "the page does not name the kind $kind"
done
grep -q 'tavik worksheet --kind 異分母たし算 --whole --hard --count 10' "$WORK/tavik.txt" \
  || fail "the worksheet example is missing"

# The worksheet options: the tagged paragraphs of the subcommand's section
# against the words the bash completion offers.
completion="$prefix/share/bash-completion/completions/tavik"
offered=$(bash --norc --noprofile -c 'source "$1" && printf "%s\n" "${_tavik_worksheet_options[@]}"' _ "$completion" | sort)
[ -n "$offered" ] || fail "the completion offers no options"
inManual=$(awk '/^THE WORKSHEET SUBCOMMAND$/ { on = 1; next }
                  /^[A-Z]/ { on = 0 }
                  on && /^       -/ { print $1 }' "$WORK/tavik.txt" | sort -u)
[ "$inManual" = "$offered" ] \
  || fail "options in the manual and in the completion differ: $(diff <(echo "$inManual") <(echo "$offered") | grep '^[<>]' | tr '\n' ' ')"

# The same for tavik explain.
offered=$(bash --norc --noprofile -c 'source "$1" && printf "%s\n" "${_tavik_explain_options[@]}"' _ "$completion" | sort)
[ -n "$offered" ] || fail "the completion offers no explain options"
inManual=$(awk '/^THE EXPLAIN SUBCOMMAND$/ { on = 1; next }
                  /^[A-Z]/ { on = 0 }
                  on && /^       -/ { print $1 }' "$WORK/tavik.txt" | sort -u)
[ "$inManual" = "$offered" ] \
  || fail "explain options in the manual and in the completion differ: $(diff <(echo "$inManual") <(echo "$offered") | grep '^[<>]' | tr '\n' ' ')"
grep -q 'tavik explain 1/2+1/3 2/5' "$WORK/tavik.txt" || fail "the explain example is missing"

echo "manual page: ok ($(wc -l <"$WORK/tavik.txt") lines, options: $(echo $inManual))"
