#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` builds a Debian package whose files land under /usr, whose
# menu entry points at them, and whose dependencies are the Debian packages of
# Qt 6, the Japanese font and (on Debian 12) the GStreamer plugins that the
# program needs, under the names of the release it is built on.
source "$(dirname "$0")/common.sh"

pkg="$WORK/pkg"
if ! timeout 300 "$CPACK" -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$pkg" >"$WORK/cpack.log" 2>&1; then
  cat "$WORK/cpack.log" >&2
  fail "cpack -G DEB failed"
fi
# One package per release: the project's version with the release's number.
release=$(. /etc/os-release && echo "$VERSION_ID")
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")~deb${release%%.*}"
deb="$pkg/tavik_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb; made: $(ls "$pkg")"

echo "== dpkg-deb --info"
dpkg-deb --info "$deb"
[ "$(dpkg-deb -f "$deb" Package)" = tavik ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "section"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
# (Read whole first: with pipefail, grep -q leaving early would fail the
# pipe with SIGPIPE on dpkg-deb's later writes.)
description=$(dpkg-deb -f "$deb" Description)
grep -q 'fractions' <<<"$description" || fail "description: $description"

# Dependency names, without versions or alternatives' bars.
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | sed '/^$/d' | sort -u)
# Libraries that Debian 13 renamed for its 64-bit time (libqt6core6t64,
# libcups2t64) may carry the suffix.
for need in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6multimedia6 \
            libqt6sql6 libqt6sql6-sqlite libqt6charts6 qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic \
            libcups2; do
  grep -qxE "${need}(t64)?" <<<"$depends" || fail "Depends lacks $need: $(dpkg-deb -f "$deb" Depends)"
done
# The GStreamer plugins only where Qt Multimedia plays through GStreamer:
# Qt 6.4 on Debian 12; Qt 6.8 on Debian 13 plays through FFmpeg.
gstreamer="gstreamer1.0-plugins-base gstreamer1.0-plugins-good"
case $release in
  12) for need in $gstreamer; do
        grep -qx "$need" <<<"$depends" || fail "Depends lacks $need: $(dpkg-deb -f "$deb" Depends)"
      done ;;
  13) grep -q '^gstreamer' <<<"$depends" && fail "GStreamer in the Depends of Debian 13: $(dpkg-deb -f "$deb" Depends)" ;;
  *) fail "Debian 12 and 13 are supported, this is $release" ;;
esac
# Every dependency is a real Debian package (this machine has them all, from
# scripts/install-deps), and the package's dependencies are met by them.
for name in $depends; do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' \
    || fail "dependency $name is not a package installed here"
done
timeout 60 dpkg --dry-run --install "$deb" >"$WORK/dry-run.log" 2>&1 \
  || { cat "$WORK/dry-run.log" >&2; fail "dpkg --dry-run --install reports unmet dependencies"; }

echo "== dpkg-deb --contents"
dpkg-deb --contents "$deb" | tee "$WORK/contents" | awk '{print $1, $3, $6}'
files=$(awk '{print $6}' "$WORK/contents")
id=$(grep -o '^./usr/share/applications/.*\.desktop$' <<<"$files" | grep -v '\.class\.desktop$' | xargs -r basename | sed 's/\.desktop$//')
[ -n "$id" ] || fail "no desktop entry in the package"
expect=(./usr/bin/tavik
        ./usr/lib/tavik/tavik_sound.so
        ./usr/lib/tavik/tavik_record_view.so
        ./usr/share/applications/$id.desktop
        ./usr/share/applications/$id.class.desktop
        ./usr/share/metainfo/$id.metainfo.xml
        ./usr/share/icons/hicolor/scalable/apps/$id.svg)
for size in 16 22 24 32 48 64 128 256; do
  expect+=(./usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for f in "${DATA_FILES[@]}"; do expect+=(./usr/share/tavik/$f); done
expect+=(./usr/share/man/man1/tavik.1.gz
         ./usr/share/bash-completion/completions/tavik
         ./usr/share/doc/tavik/copyright
         ./usr/share/doc/tavik/changelog.gz
         ./usr/share/lintian/overrides/tavik)
for f in "${expect[@]}"; do
  grep -qxF "$f" <<<"$files" || fail "$f is not in the package"
done
if grep -v '^\./usr/' <<<"$files" | grep -v '^\./$' | grep -q .; then
  fail "files outside /usr: $(grep -v '^\./usr/' <<<"$files" | grep -v '^\./$')"
fi
grep -q '^./usr/local' <<<"$files" && fail "files under /usr/local"
grep -q '^-rwxr-xr-x .* ./usr/bin/tavik$' "$WORK/contents" || fail "/usr/bin/tavik is not executable"

# The menu entry inside the package starts /usr/bin/tavik in /usr/share/tavik.
dpkg-deb -x "$deb" "$WORK/root"
entry="$WORK/root/usr/share/applications/$id.desktop"
[ "$(desktop_value "$entry" Exec)" = /usr/bin/tavik ] || fail "packaged Exec= is $(desktop_value "$entry" Exec)"
[ "$(desktop_value "$entry" Path)" = /usr/share/tavik ] || fail "packaged Path= is $(desktop_value "$entry" Path)"
desktop-file-validate "$entry" || fail "packaged desktop entry does not validate"
[ "$(desktop_value "${entry%.desktop}.class.desktop" Exec)" = "/usr/bin/tavik class" ] \
  || fail "packaged class entry's Exec= is $(desktop_value "${entry%.desktop}.class.desktop" Exec)"
desktop-file-validate "${entry%.desktop}.class.desktop" || fail "packaged class entry does not validate"
file "$WORK/root/usr/bin/tavik" | grep -q 'stripped' && ! file "$WORK/root/usr/bin/tavik" | grep -q 'not stripped' \
  || fail "packaged program is not stripped"

# The copyright file is in Debian's machine-readable form and names the
# program's licence; the changelog's newest entry is this version.
copyright="$WORK/root/usr/share/doc/tavik/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "copyright is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" || fail "copyright does not name GPL-3+"
changelog_version=$(dpkg-parsechangelog -l "$WORK/root/usr/share/doc/tavik/changelog.gz" -S Version)
[ "$changelog_version" = "$version" ] \
  || fail "the changelog's newest entry is $changelog_version, the package is $version"

# Every override in the package is preceded by a comment that says why.
awk '/^[[:space:]]*$/ { prev = ""; next }
     /^#/ { prev = "comment"; next }
     prev != "comment" { print "override without a reason above it: " $0; bad = 1 }
     { prev = "override" }
     END { exit bad }' "$WORK/root/usr/share/lintian/overrides/tavik" >&2 \
  || fail "lintian overrides without reasons"

# lintian: no error, no warning (the overrides in the package apply), and
# every override still needed: one that matches nothing is reported as unused.
echo "== lintian"
lintian_rc=0
timeout 240 lintian --display-info --fail-on error,warning "$deb" >"$WORK/lintian.log" 2>&1 || lintian_rc=$?
cat "$WORK/lintian.log"
if grep -E '^(E|W): ' "$WORK/lintian.log" >"$WORK/lintian.bad"; then
  fail "lintian reports: $(cat "$WORK/lintian.bad")"
fi
grep -E '^I: [^ ]+ (unused-override|mismatched-override)' "$WORK/lintian.log" \
  && fail "lintian overrides that match nothing"
[ "$lintian_rc" -eq 0 ] || fail "lintian exited with status $lintian_rc"

echo "debian package $(basename "$deb"): ok"
