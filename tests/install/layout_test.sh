#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install puts the program, its data folder, the menu entry, the icons
# and the AppStream file where the menu entry and the program expect them.
source "$(dirname "$0")/common.sh"

check_tree() {
  local root=$1 prefix=$2  # root: where the files are; prefix: what they are told
  local entry exec path icon id
  [ -x "$root/bin/tavik" ] || fail "$root/bin/tavik missing or not executable"
  file -L "$root/bin/tavik" | grep -q 'ELF' || fail "bin/tavik is not a program"

  entry=$(desktop_file_in "$root")
  id=$(basename "$entry" .desktop)
  [ "$(desktop_value "$entry" Name)" = "ノクタ" ] || fail "Name= is not ノクタ"
  desktop_value "$entry" Categories | tr ';' '\n' | grep -qx Education || fail "not in Education"
  desktop_value "$entry" Comment | grep -q '分数' || fail "Comment= is not the Japanese comment"
  # The teacher's entry: the class view, which asks for the folder.
  local class
  class=$(class_desktop_file_for "$entry")
  [ "$(desktop_value "$class" Name)" = "ノクタ クラスの きろく" ] || fail "the class entry's Name= is $(desktop_value "$class" Name)"
  [ "$(desktop_value "$class" Exec)" = "$prefix/bin/tavik class" ] || fail "the class entry's Exec= is $(desktop_value "$class" Exec)"

  exec=$(desktop_value "$entry" Exec)
  path=$(desktop_value "$entry" Path)
  [ "$exec" = "$prefix/bin/tavik" ] || fail "Exec=$exec, expected $prefix/bin/tavik"
  [ "$path" = "$prefix/share/tavik" ] || fail "Path=$path, expected $prefix/share/tavik"
  # Exec= and Path= as seen from the installed tree.
  [ -x "$root${exec#"$prefix"}" ] || fail "Exec= $exec is not installed"
  local f
  for f in "${DATA_FILES[@]}"; do
    [ -s "$root${path#"$prefix"}/$f" ] || fail "$f missing from the data folder $path"
  done

  icon=$(desktop_value "$entry" Icon)
  [ "$icon" = "$id" ] || fail "Icon=$icon, expected the desktop id $id"
  local size
  for size in 16 22 24 32 48 64 128 256; do
    local png="$root/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    file "$png" | grep -q "PNG image data, $size x $size," || fail "icon $png is not a ${size}x${size} PNG"
  done
  grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$icon.svg" || fail "scalable icon missing"

  local meta="$root/share/metainfo/$id.metainfo.xml"
  grep -q "<id>$id</id>" "$meta" || fail "metainfo id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" \
    || fail "metainfo does not launch $id.desktop"
}

# The media themselves: what the program and the help window can open.
check_media() {
  local data=$1 f
  for f in mascot.bmp maru1.bmp batu1.bmp; do
    file "$data/$f" | grep -q 'PC bitmap, Windows 3.x format, 80 x 80 x 24' \
      || fail "$f is not an 80x80 24-bit bitmap: $(file -b "$data/$f")"
  done
  for f in p.wav maru1.wav batu1.wav; do
    file "$data/$f" | grep -Eq 'WAVE audio, Microsoft PCM, 16 bit, mono (22050|44100) Hz' \
      || fail "$f is not 16-bit mono PCM: $(file -b "$data/$f")"
  done
  iconv -f UTF-8 -t UTF-8 "$data/tavik.HLP" >/dev/null || fail "tavik.HLP is not UTF-8"
  grep -qi 'charset=utf-8' "$data/tavik.HLP" || fail "tavik.HLP does not declare UTF-8"
  grep -q '問題数を決める' "$data/tavik.HLP" || fail "tavik.HLP lacks the problem-count section"
}

# A plain install into a prefix.
prefix="$WORK/prefix"
install_to "$prefix"
check_tree "$prefix" "$prefix"
check_media "$prefix/share/tavik"

# A staged install (as packagers do): the entry names the final prefix, not
# the staging folder.
install_to /opt/tavik-test "$WORK/stage"
check_tree "$WORK/stage/opt/tavik-test" /opt/tavik-test
[ ! -e /opt/tavik-test ] || fail "the staged install wrote outside DESTDIR"

echo "install layout: ok"
