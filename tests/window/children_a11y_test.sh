#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The children's picker as a screen reader meets it: the real program on an
# X server and AT-SPI bus of its own, read through AT-SPI as Orca reads it.
# Each child's button is a push button whose name is the child's name, in
# the adults' order, and the focus starts on the first.
#
#   children_a11y_test.sh <tavik>
set -euo pipefail
tavik=$(realpath "$1")

source "$(dirname "$0")/../desktop/session.sh"
desktop_require /usr/bin/python3
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  2>/dev/null || desktop_fail "Python's AT-SPI bindings are missing (scripts/install-deps installs them)"
desktop_start atspi
work=$DESKTOP_WORK

"$tavik" children add はなこ
"$tavik" children add '"ケン" & ../x'
"$tavik" children list | cut -f1 >"$work/names"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 desktop_spawn "$tavik" >"$work/tavik.log" 2>&1
/usr/bin/python3 - "$DESKTOP_PID" "$work/names" <<'PYEOF'
import sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

pid = int(sys.argv[1])
want = open(sys.argv[2], encoding="utf-8").read().splitlines()

def buttons():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        found = []
        def walk(node):
            for j in range(node.get_child_count()):
                child = node.get_child_at_index(j)
                if child is None:
                    continue
                if child.get_role() == Atspi.Role.PUSH_BUTTON:
                    found.append(child)
                walk(child)
        walk(app)
        return found
    return []

seen = []
for _ in range(200):
    try:
        seen = buttons()
        if len(seen) >= len(want):
            break
    except Exception:
        pass
    time.sleep(0.1)
names = [b.get_name() for b in seen]
if names != want:
    sys.exit(f"FAIL: the picker reads {names}, expected {want}")
focused = [b.get_name() for b in seen if b.get_state_set().contains(Atspi.StateType.FOCUSED)]
if focused != want[:1]:
    sys.exit(f"FAIL: focused {focused}, expected {want[:1]}")
print("the picker's buttons read as", names)
PYEOF
