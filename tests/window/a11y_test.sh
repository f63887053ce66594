#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader meets it, on a real accessibility bus: an X
# server of its own (Xvfb), a D-Bus session of its own (dbus-run-session) with
# the AT-SPI bus and registry of at-spi2-core in it, the real window on the
# xcb platform with Qt's AT-SPI bridge on (a11y_driver.cpp), and a client that
# reads the window through AT-SPI as a screen reader does (a11y_client.py).
#   a11y_test.sh <window_a11y_driver> <a11y_client.py> [dump file]
# The client writes what it reads walking the window to the dump file, or to
# its output.
set -euo pipefail

if [ "${1:-}" = "--in-session" ]; then
  shift
  driver=$1 client=$2 work=$3 dump=$4

  # The accessibility bus, started here rather than on first use, so that
  # the window finds it when it comes up.
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$work/bus.log" 2>&1 &
  launcher_pid=$!
  driver_pid=""
  cleanup_session() {
    for pid in $driver_pid $launcher_pid; do
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    done
  }
  trap cleanup_session EXIT

  bus_is_up() {
    local reply
    reply=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null) || return 1
    [[ $reply == *"boolean true"* ]]
  }
  for _ in $(seq 600); do
    bus_is_up && break
    kill -0 "$launcher_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! bus_is_up; then
    cat "$work/bus.log" >&2
    echo "FAIL: the AT-SPI bus did not come up" >&2
    exit 1
  fi

  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    "$driver" "$work/go" "$work/done" &
  driver_pid=$!

  status=0
  /usr/bin/python3 "$client" --pid "$driver_pid" --go "$work/go" --done "$work/done" \
    --dump "$dump" || status=$?
  # The driver ends once the client is done; a client that failed may not
  # have told it.
  touch "$work/done"
  driver_status=0
  wait "$driver_pid" || driver_status=$?
  driver_pid=""
  if [ "$driver_status" -ne 0 ]; then
    echo "FAIL: the window's driver exited with $driver_status" >&2
    [ "$status" -ne 0 ] || status=$driver_status
  fi
  exit "$status"
fi

driver=${1:?usage: $0 <window_a11y_driver> <a11y_client.py> [dump file]}
client=${2:?usage: $0 <window_a11y_driver> <a11y_client.py> [dump file]}
dump=${3:--}

for tool in Xvfb dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (scripts/install-deps installs it)" >&2
    exit 1
  fi
done
if ! /usr/bin/python3 -c \
    'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null; then
  echo "FAIL: Python's AT-SPI bindings are missing (scripts/install-deps installs them)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-a11y.XXXXXX")
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb chooses a free display itself and writes its number once it is ready.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# The AT-SPI bus puts its socket here, not in the home folder.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

dbus-run-session -- bash "$0" --in-session "$driver" "$client" "$work" "$dump"
