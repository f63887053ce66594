#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader meets it, on a real accessibility bus: an X
# server of its own (Xvfb), a D-Bus session of its own with the AT-SPI bus and
# registry of at-spi2-core in it, the real window on the xcb platform with
# Qt's AT-SPI bridge on (a11y_driver.cpp), and a client that reads the window
# through AT-SPI as a screen reader does (a11y_client.py).
#   a11y_test.sh <window_a11y_driver> <a11y_client.py> [dump file]
# The client writes what it reads walking the window to the dump file, or to
# its output.
set -euo pipefail

driver=${1:?usage: $0 <window_a11y_driver> <a11y_client.py> [dump file]}
client=${2:?usage: $0 <window_a11y_driver> <a11y_client.py> [dump file]}
dump=${3:--}

source "$(dirname "$0")/../desktop/session.sh"
desktop_require /usr/bin/python3
if ! /usr/bin/python3 -c \
    'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null; then
  desktop_fail "Python's AT-SPI bindings are missing (scripts/install-deps installs them)"
fi
desktop_start atspi
work=$DESKTOP_WORK

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 desktop_spawn "$driver" "$work/go" "$work/windows" "$work/done"
driver_pid=$DESKTOP_PID

status=0
/usr/bin/python3 "$client" --pid "$driver_pid" --go "$work/go" --windows "$work/windows" \
  --done "$work/done" \
  --dump "$dump" || status=$?
# The driver ends once the client is done; a client that failed may not have
# told it.
touch "$work/done"
driver_status=0
wait "$driver_pid" || driver_status=$?
if [ "$driver_status" -ne 0 ]; then
  echo "FAIL: the window's driver exited with $driver_status" >&2
  [ "$status" -ne 0 ] || status=$driver_status
fi
exit "$status"
