#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs frame_geometry_test twice on an X server of its own (Xvfb): first with
# no window manager, then under openbox, Debian's light window manager,
# whose frame (title bar and borders) the window's outer size includes.
#   frame_geometry_test.sh <window_frame_geometry_test> [QTest arguments]
set -euo pipefail

driver=${1:?usage: $0 <window_frame_geometry_test> [QTest arguments]}
shift

source "$(dirname "$0")/../desktop/session.sh"
desktop_require xwininfo xprop
desktop_start xvfb

echo "--- without a window manager"
TAVIK_WINDOW_MANAGER=none "$driver" "$@"

# openbox with its default configuration, in the session's home.
desktop_start wm

echo "--- under openbox"
TAVIK_WINDOW_MANAGER=openbox "$driver" "$@"
