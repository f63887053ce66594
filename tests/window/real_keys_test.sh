#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real-keys test (real_keys_test.cpp) on an X server of its own:
# Xvfb with the keyboard's auto-repeat on at a fixed rate, so that a key held
# down through XTEST is repeated by the server as a learner's keyboard is.
#   real_keys_test.sh <window_real_keys_test> [QTest arguments]
set -euo pipefail

driver=${1:?usage: $0 <window_real_keys_test> [QTest arguments]}
shift

source "$(dirname "$0")/../desktop/session.sh"
desktop_require xdotool
# Repeats after 500 ms, then 25 a second: two seconds held give some 37.
desktop_start xvfb repeat=500/25
"$driver" "$@"
