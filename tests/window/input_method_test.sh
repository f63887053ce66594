#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The answer boxes and the problem-count box on a desktop whose input method
# is fcitx5 or IBus with Mozc, switched on in hiragana mode or off: a session
# with Xvfb, openbox, D-Bus and the input method, all as an unprivileged
# learner (Mozc's server may refuse root), and the driver
# (input_method_test.cpp) typing into the real window through XTEST.
#   input_method_test.sh <window_input_method_test> fcitx5|ibus on|off [screenshot.png]
set -euo pipefail

driver=${1:?usage: $0 <window_input_method_test> fcitx5|ibus on|off [screenshot.png]}
im=${2:?input method: fcitx5 or ibus}
state=${3:?state: on or off}
shot=${4:-}

source "$(dirname "$0")/../desktop/session.sh"
desktop_require xdotool import
desktop_start learner wm im="$im" im_state="$state"

echo "--- $im, input method $state"
status=0
desktop_run env TAVIK_INPUT_METHOD_STATE="$state" \
  ${shot:+TAVIK_INPUT_METHOD_SHOT="$DESKTOP_WORK/shot.png"} "$driver" || status=$?
[ -z "$shot" ] || cp "$DESKTOP_WORK/shot.png" "$shot" 2>/dev/null || true
exit "$status"
