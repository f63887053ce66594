#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows beside the main one on a screen of the given size: an X server
# of that size (Xvfb) with openbox on it; screen_fit_test puts a panel on the
# bottom and opens each window (see the file).
#   screen_fit_test.sh <record_screen_fit_test> <W>x<H> [QTest arguments]
set -euo pipefail

driver=${1:?usage: $0 <record_screen_fit_test> <W>x<H> [QTest arguments]}
screen=${2:?usage: $0 <record_screen_fit_test> <W>x<H> [QTest arguments]}
shift 2

source "$(dirname "$0")/../desktop/session.sh"
desktop_require xwininfo xprop
desktop_start "screen=$screen" wm
TAVIK_SCREEN=$screen desktop_run "$driver" "$@"
