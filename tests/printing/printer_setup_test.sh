#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs printer_setup_test (the set-up dialog's answer against printer, new
# file and existing file) with a private cupsd (cups_server.sh) whose
# cups-pdf queue is the printer of the printer rows.
#
#   printer_setup_test.sh PRINTER_SETUP_TEST [gtest arguments]
#
# Exit codes: 0 passed, 1 failed, 77 skipped (not root).
set -euo pipefail

driver=${1:?usage: printer_setup_test.sh PRINTER_SETUP_TEST [gtest arguments]}
shift
queue=taviksetup

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the printer set-up test starts cupsd and must run as root"
  exit 77
fi

source "$(dirname "$0")/cups_server.sh"
tag="taviksetup$$"
cups_start "$queue" "$tag"

# The spooler's files carry the document name, and go with the tag.
export TAVIK_TEST_QUEUE=$queue TAVIK_TEST_DOC_NAME=$tag QT_QPA_PLATFORM=offscreen
timeout 240 "$driver" "$@"
