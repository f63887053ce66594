#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs sound_device_test with an audio output of its own: a PulseAudio
# daemon (private runtime folder and home, no D-Bus, nothing of the
# system's sound set-up used) whose only sink is a null sink.
#   sound_device_test.sh <window_sound_device_test> [QTest arguments]
set -euo pipefail

driver=${1:?usage: $0 <window_sound_device_test> [QTest arguments]}
shift

command -v pulseaudio >/dev/null ||
  { echo "FAIL: pulseaudio is missing (scripts/install-deps installs it)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-sound.XXXXXX")
chmod 700 "$work"
pa_pid=""
cleanup() {
  if [ -n "$pa_pid" ]; then
    kill "$pa_pid" 2>/dev/null || true
    wait "$pa_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work" XDG_RUNTIME_DIR="$work" PULSE_RUNTIME_PATH="$work/pulse"
unset PULSE_SERVER
# (As root PulseAudio warns that it is not meant to run so; it runs.)
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
  --load=module-null-sink --load=module-native-protocol-unix \
  --log-target=stderr >"$work/pulseaudio.log" 2>&1 &
pa_pid=$!
for _ in $(seq 100); do
  [ -S "$PULSE_RUNTIME_PATH/native" ] && break
  kill -0 "$pa_pid" 2>/dev/null || break
  sleep 0.1
done
[ -S "$PULSE_RUNTIME_PATH/native" ] ||
  { cat "$work/pulseaudio.log" >&2; echo "FAIL: PulseAudio did not start" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
"$driver" "$@"
