#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tavik children merge on two records of 10^5 answers each: its time, and
# the program killed with SIGKILL at several moments of it. After each kill
# both records are whole (SQLite's integrity check) and INTO holds either
# its own answers or every answer of both, nothing between; FROM is as it
# was. A merge run to its end then joins each answer once.
#
#   merge_killed_test.sh TAVIK RECORD_DRIVER
set -euo pipefail
tavik=$(realpath "$1")
driver=$(realpath "$2")
command -v sqlite3 >/dev/null || { echo "FAIL: sqlite3 is missing"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
data=$XDG_DATA_HOME/tavik
fail() { echo "FAIL: $*"; exit 1; }

"$tavik" children add あに
"$tavik" children add いもうと
record_of() {
  "$tavik" children list --json | python3 -c '
import json, sys
for c in json.load(sys.stdin):
    if c["name"] == sys.argv[1]: print(c["id"])' "$1" | sed "s|^|$data/children/|; s|\$|/records.sqlite|"
}
from=$(record_of あに)
into=$(record_of いもうと)
[ -n "$from" ] && [ -n "$into" ] || fail "no records for the two children"
fromTrash=$data/children-trash/$(basename "$(dirname "$from")")/records.sqlite

# Each: the recorder's own few answers, then 10^5 more of one run, each with
# a uid of its own; the derived tables marked as folded (the merge folds anew).
n=100000
for record in "$from" "$into"; do
  "$driver" seed "$record" >/dev/null
  tag=$(basename "$(dirname "$record")")
  sqlite3 "$record" "
    WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < $n)
    INSERT INTO answers (run_id, problem_no, whole1, den1, num1, whole2, den2, num2,
      expected_whole, expected_den, expected_num, typed_whole, typed_denominator,
      typed_numerator, outcome, first_try, revealed, answered_at, uid, kind, with_whole, level)
    SELECT 1, i, 0, 7, 2, 0, 7, 3, 0, 7, 5, '', '7', CASE WHEN i % 3 = 0 THEN '4' ELSE '5' END,
      CASE WHEN i % 3 = 0 THEN 'wrong' ELSE 'correct' END, 1, 0,
      1700000000000 + i * 1000 + length('$tag') * 7, '$tag-' || i, i % 7, 0, 0 FROM k;
    UPDATE derived_state SET answers_folded = (SELECT max(id) FROM answers);
    PRAGMA wal_checkpoint(TRUNCATE);" >/dev/null
done
count() { sqlite3 "$1" "SELECT count(*) FROM answers"; }
whole() { [ "$(sqlite3 "$1" 'PRAGMA integrity_check')" = ok ]; }
fromCount=$(count "$from")
intoCount=$(count "$into")
[ "$fromCount" -gt "$n" ] && [ "$intoCount" -gt "$n" ] || fail "seeding: $fromCount and $intoCount answers"
fromSum=$(sqlite3 "$from" "SELECT group_concat(uid) FROM (SELECT uid FROM answers ORDER BY uid)" | md5sum)
cp -a "$data" "$work/seeded"

# Killed at several moments: both whole, INTO all or nothing, FROM as it was.
for delay in 0.05 0.2 0.4 0.7 1.0; do
  rm -rf "$data" && cp -a "$work/seeded" "$data"
  "$tavik" children merge あに いもうと >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  f=$from
  [ -f "$f" ] || f=$fromTrash
  whole "$f" || fail "FROM is damaged after a kill at ${delay}s"
  whole "$into" || fail "INTO is damaged after a kill at ${delay}s"
  got=$(count "$into")
  [ "$got" -eq "$intoCount" ] || [ "$got" -eq $((intoCount + fromCount)) ] \
    || fail "INTO holds $got answers after a kill at ${delay}s (before $intoCount, all $((intoCount + fromCount)))"
  [ "$(sqlite3 "$f" "SELECT group_concat(uid) FROM (SELECT uid FROM answers ORDER BY uid)" | md5sum)" = "$fromSum" ] \
    || fail "FROM changed with a kill at ${delay}s"
  # Merged again to the end: every answer once.
  "$tavik" children merge あに いもうと >/dev/null 2>&1 || [ ! -f "$from" ] \
    || fail "the merge after a kill at ${delay}s failed"
  [ "$(count "$into")" -eq $((intoCount + fromCount)) ] || fail "after a kill at ${delay}s and a merge: $(count "$into") answers"
  echo "killed at ${delay}s: INTO had $got answers; merged again: $(count "$into")"
done

# The time of one whole merge of 2 x 10^5 answers, the fold included.
rm -rf "$data" && cp -a "$work/seeded" "$data"
start=$(date +%s%N)
"$tavik" children merge あに いもうと >/dev/null
ms=$((($(date +%s%N) - start) / 1000000))
[ "$(count "$into")" -eq $((intoCount + fromCount)) ] || fail "merge: $(count "$into") answers"
[ -f "$fromTrash" ] && [ ! -e "$from" ] || fail "FROM is not in the trash"
[ "$("$tavik" children list --json | grep -c あに)" -eq 0 ] || fail "FROM is still listed"
"$tavik" children list
echo "merge of $fromCount into $intoCount answers: $ms ms"
# The aim is 2 s on a computer at home; a shared, busy test machine (two
# cores for several builds) takes up to three times longer, the bound here.
[ "$ms" -le 10000 ] || fail "the merge took $ms ms"
