# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by the install tests. Each test sources this file, with the
# build directory as its first argument and CMAKE / CPACK in the environment.
set -euo pipefail
export LC_ALL=C.UTF-8

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
CMAKE=${CMAKE:-cmake}
CPACK=${CPACK:-cpack}

# The files the program opens by bare name from its current directory.
DATA_FILES=(mascot.bmp maru1.bmp batu1.bmp p.wav maru1.wav batu1.wav tavik.HLP)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavik-install-test.XXXXXX")
cleanup_work() { rm -rf "$WORK"; }
trap cleanup_work EXIT

# install_to PREFIX [DESTDIR]: cmake --install of the build into PREFIX.
install_to() {
  local prefix=$1 destdir=${2:-}
  if ! DESTDIR="$destdir" timeout 120 "$CMAKE" --install "$BUILD_DIR" --prefix "$prefix" \
      >"$WORK/install.log" 2>&1; then
    cat "$WORK/install.log" >&2
    fail "cmake --install into $prefix failed"
  fi
}

# The program's .desktop file under DIR/share/applications (beside it only
# the class view's, ID.class.desktop).
desktop_file_in() {
  local files=() f
  for f in "$1"/share/applications/*.desktop; do
    [[ $f == *.class.desktop ]] || files+=("$f")
  done
  [ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || fail "expected one .desktop file in $1/share/applications"
  echo "${files[0]}"
}

# The class view's .desktop file beside the program's ENTRY.
class_desktop_file_for() {
  local class="${1%.desktop}.class.desktop"
  [ -f "$class" ] || fail "no class view entry $class"
  echo "$class"
}

# desktop_value FILE KEY: the value of KEY in the [Desktop Entry] group.
desktop_value() {
  awk -v key="$2" '
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
  ' "$1"
}
