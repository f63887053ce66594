#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed menu entry and AppStream metadata pass their validators, with
# no warnings.
source "$(dirname "$0")/common.sh"

prefix="$WORK/prefix"
install_to "$prefix"
entry=$(desktop_file_in "$prefix")

for file in "$entry" "$(class_desktop_file_for "$entry")"; do
  echo "desktop-file-validate $(basename "$file")"
  out=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate reports: $out"
done

for meta in "$prefix"/share/metainfo/*.metainfo.xml; do
  echo "appstreamcli validate $(basename "$meta")"
  timeout 60 appstreamcli validate --no-net "$meta" || fail "appstreamcli validate failed for $meta"
done
timeout 60 appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree failed"

echo "desktop entry and metainfo: ok"
