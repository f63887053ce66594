#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tavik children and tavik --child, the real program with a table of command
# lines run one after the other on one data folder: each line's exit status,
# and a text its standard output or error must hold. Then the folder itself:
# every child's folder named by an id, nothing outside the data folder, the
# JSON list valid, and a data folder that cannot be made (exit status 1 with
# the file and the system's reason).
#
#   children_command_test.sh TAVIK
set -euo pipefail
tavik=$(realpath "${1:?usage: children_command_test.sh TAVIK}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
data=$XDG_DATA_HOME/tavik
account=$(getent passwd "$(id -u)" | cut -d: -f5 | cut -d, -f1)
[ -n "$account" ] || account=$(id -un)
family=$'\U0001F468\u200D\U0001F469\u200D\U0001F467'

failed=0 cases=0
# check STATUS OUT ERR -- ARGS...: OUT and ERR are fixed texts that standard
# output and error must hold ('' for any).
check() {
  local want=$1 out=$2 err=$3
  shift 4
  local status=0
  "$tavik" "$@" >"$work/out" 2>"$work/err" || status=$?
  cases=$((cases + 1))
  local why=
  [ "$status" -eq "$want" ] || why="exit status $status, expected $want"
  [ -z "$out" ] || grep -qF -- "$out" "$work/out" || why="$why; no \"$out\" on standard output"
  [ -z "$err" ] || grep -qF -- "$err" "$work/err" || why="$why; no \"$err\" on standard error"
  if [ -n "$why" ]; then
    echo "FAIL: tavik $*: $why" >&2
    sed 's/^/  out: /' "$work/out" >&2
    sed 's/^/  err: /' "$work/err" >&2
    failed=$((failed + 1))
  fi
}

tab=$'\t'
check 0 "$account${tab}ほし${tab}0${tab}-" ''   -- children list
check 0 '' ''                                   -- children add はなこ
check 0 '' ''                                   -- children add "  Ken　"
check 2 '' 'その名前の子はもういます'            -- children add ＫＥＮ
check 2 '' 'その名前の子はもういます'            -- children add ken
check 2 '' '名前がからです'                      -- children add ''
check 2 '' '名前がからです'                      -- children add '　 '
check 2 '' '1〜20'                              -- children add 123456789012345678901
check 0 '' ''                                   -- children add 12345678901234567890
check 2 '' '制御文字'                            -- children add $'a\tb'
check 2 '' '制御文字'                            -- children add $'a\nb'
check 0 '' ''                                   -- children add ../x
check 0 '' ''                                   -- children add /
check 0 '' ''                                   -- children add '"q'"'"'"'
check 0 '' ''                                   -- children add "$family"
check 2 '' '1〜20'                              -- children add "$(printf "$family%.0s" {1..21})"
check 0 "Ken${tab}" ''                          -- children list
check 0 '"name": "\"q'"'"'\"", "answers": 0, "lastPractised": null}' '' -- children list --json
check 0 '"name": "../x"' ''                     -- children list --json
check 2 '' 'wrong number'                       -- children list --xml
check 2 '' 'subcommand is needed'               -- children
check 2 '' '"frob"'                             -- children frob
check 2 '' 'wrong number'                       -- children add
check 2 '' 'wrong number'                       -- children rename はなこ
check 2 '' 'no such child'                      -- children rename nobody x
check 0 '' ''                                   -- children rename Ken ケン
check 2 '' 'その名前の子はもういます'            -- children rename はなこ ｹﾝ
check 0 '' ''                                   -- children remove ../x
check 2 '' 'no such child'                      -- children remove ../x
check 0 '' ''                                   -- children restore ../x
check 2 '' 'no such child in the trash'         -- children restore ../x
check 2 '' 'no such child'                      -- children merge nobody はなこ
check 2 '' 'one child'                          -- children merge はなこ ' はなこ　'
check 2 '' 'はなこ'                              -- --child nobody
check 2 '' '--child needs a name'               -- --child
check 2 '' 'the subcommands are worksheet, explain, children, record and class' -- childs
check 0 'tavik children merge FROM INTO' ''     -- --help

# The list as a program reads it.
"$tavik" children list --json >"$work/list.json"
python3 - "$work/list.json" "$family" <<'PYEOF' || { echo "FAIL: the JSON list" >&2; failed=$((failed + 1)); }
import json, sys
children = json.load(open(sys.argv[1], encoding="utf-8"))
names = [c["name"] for c in children]
assert names[1:] == ["はなこ", "ケン", "12345678901234567890", "/", "\"q'\"", sys.argv[2], "../x"], names
for c in children:
    assert set(c) == {"id", "name", "answers", "lastPractised"}, c
    assert c["answers"] == 0 and c["lastPractised"] is None, c
PYEOF

# Every folder is an id; nothing was made outside the data folder.
for folder in "$data"/children/*/ "$data"/children-trash/*/; do
  [ -d "$folder" ] || continue
  [[ $(basename "$folder") =~ ^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$ ]] \
    || { echo "FAIL: a child folder named $(basename "$folder")" >&2; failed=$((failed + 1)); }
done
outside=$(find "$work" -mindepth 1 -not -path "$data*" -not -path "$HOME" -not -path "$XDG_DATA_HOME" \
               -not -path "$work/out" -not -path "$work/err" -not -path "$work/list.json")
[ -z "$outside" ] || { echo "FAIL: made outside the data folder: $outside" >&2; failed=$((failed + 1)); }

# A data folder that cannot be made: status 1, the file and the reason.
touch "$work/file"
XDG_DATA_HOME=$work/file/data check 1 '' 'Not a directory' -- children add あ
XDG_DATA_HOME=$work/file/data check 1 '' "$work/file" -- children list

echo "$cases command lines, $failed wrong"
[ "$failed" -eq 0 ]
