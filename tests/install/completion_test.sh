#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed bash completion: bash-completion finds it by the command's
# name under the prefix's share/, and a table of command lines (the words,
# the cursor's word) gives the expected completions.
source "$(dirname "$0")/common.sh"

prefix="$WORK/prefix"
install_to "$prefix"
completion="$prefix/share/bash-completion/completions/tavik"
[ -f "$completion" ] || fail "no completion at $completion"

# bash-completion loads it on demand from XDG_DATA_DIRS, as an interactive
# shell does at the first Tab after "tavik".
loaded=$(XDG_DATA_DIRS="$prefix/share" BASH_COMPLETION_USER_DIR="$WORK/none" \
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    __load_completion tavik || exit 1
    complete -p tavik
    shopt -s extdebug
    declare -F _tavik') || fail "bash-completion did not load a completion for tavik"
grep -q -- '-F _tavik tavik$' <<<"$loaded" || fail "tavik completes with: $loaded"
grep -qF "$completion" <<<"$loaded" || fail "the completion was loaded from elsewhere: $loaded"

# A stand-in for CUPS's lpstat with two queues; -e lists them.
mkdir -p "$WORK/cups-bin"
cat >"$WORK/cups-bin/lpstat" <<'EOF'
#!/bin/sh
[ "$1" = -e ] || exit 1
printf 'office\nclassroom-2\n'
EOF
chmod +x "$WORK/cups-bin/lpstat"

# Files for -o to complete.
mkdir -p "$WORK/files/home"
touch "$WORK/files/homework.pdf" "$WORK/files/notes.txt"

# Each case: the expected completions (sorted, blank-separated), then the
# command line as bash words; the cursor is in the last word unless
# CWORD=n stands first. PATH=... before a case runs it with that PATH.
cat >"$WORK/cases" <<'EOF'
worksheet                                   | tavik ''
worksheet                                   | tavik wo
--help --version                            | tavik -
                                            | tavik x
--answers --count --force --hard --help --kind --printer --seed --sets --whole -o | tavik worksheet ''
--hard --help                               | tavik worksheet --h
--help                                      | tavik worksheet --hard --h
--answers --force --hard --help --printer --seed --sets --whole -o | tavik worksheet --kind かけ算 --count 5 ''
after-each at-end none                      | tavik worksheet --answers ''
at-end after-each                           | tavik worksheet --answers a
none                                        | tavik worksheet --sets 3 --answers n
--force --hard --help --kind --printer --seed --sets --whole -o | tavik worksheet --answers none --count 3 ''
かけ算 わり算 同分母たし算 同分母ひき算 異分母たし算 異分母ひき算 約分 | tavik worksheet --kind ''
異分母たし算 異分母ひき算                   | tavik worksheet --kind 異
同分母ひき算                                | tavik worksheet --kind 同分母ひ
約分                                        | CWORD=3 tavik worksheet --kind 約 --hard
                                            | tavik worksheet --count ''
                                            | tavik worksheet --sets 1
home homework.pdf                           | tavik worksheet -o ho
notes.txt                                   | tavik worksheet --whole -o n
classroom-2 office                          | tavik worksheet --printer ''
office                                      | tavik worksheet --printer o
--force                                     | tavik worksheet --printer --f
                                            | PATH=/nonexistent tavik worksheet --printer ''
                                            | tavik --help ''
                                            | tavik other --k
EOF

cd "$WORK/files"
export TAVIK_COMPLETION=$completion CUPS_BIN=$WORK/cups-bin CASES=$WORK/cases
bash --norc --noprofile <<'EOF' || fail "completions differ from the table"
source "$TAVIK_COMPLETION"
failed=0 cases=0
while IFS='|' read -r expected line; do
  expected=$(echo $expected)
  cword= path=$CUPS_BIN:$PATH
  eval "words=($line)"
  while [[ ${words[0]} == *=* ]]; do
    case ${words[0]} in
      CWORD=*) cword=${words[0]#CWORD=} ;;
      PATH=*) path=${words[0]#PATH=} ;;
    esac
    words=("${words[@]:1}")
  done
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=${cword:-$((${#words[@]} - 1))}
  COMP_LINE="${words[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  PATH=$path _tavik
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | xargs)
  want=$(printf '%s\n' $expected | LC_ALL=C sort | xargs)
  cases=$((cases + 1))
  if [[ $got != "$want" ]]; then
    echo "FAIL: $line -> [$got], expected [$want]" >&2
    failed=$((failed + 1))
  fi
done <"$CASES"
echo "$cases command lines, $failed wrong"
((cases > 0 && failed == 0))
EOF

echo "bash completion: ok"
