# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the menu entry at install time, once the real prefix is known: the
# program reads its pictures and sounds from the current directory, so the
# entry must start it in the installed data folder (Path=), whatever prefix
# `cmake --install --prefix` or CPack (/usr) installs into.
#
# Set by the install rules before this script runs: TAVIK_APP_ID,
# TAVIK_DESKTOP_TEMPLATE, TAVIK_CLASS_DESKTOP_TEMPLATE, TAVIK_DESKTOP_WORK_DIR and the relative (or absolute)
# install directories TAVIK_BINDIR, TAVIK_DATA_SUBDIR, TAVIK_APPLICATIONS_DIR.

function(tavik_full_install_dir dir out)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  get_filename_component(dir "${dir}" ABSOLUTE)
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

tavik_full_install_dir("${TAVIK_BINDIR}" TAVIK_FULL_BINDIR)
tavik_full_install_dir("${TAVIK_DATA_SUBDIR}" TAVIK_DATA_DIR)
tavik_full_install_dir("${TAVIK_APPLICATIONS_DIR}" tavik_applications_dir)

# One work file per prefix, so installs into different prefixes do not meet.
string(MD5 tavik_prefix_key "${TAVIK_FULL_BINDIR}|${TAVIK_DATA_DIR}")
set(tavik_entry "${TAVIK_DESKTOP_WORK_DIR}/${tavik_prefix_key}/${TAVIK_APP_ID}.desktop")
configure_file("${TAVIK_DESKTOP_TEMPLATE}" "${tavik_entry}" @ONLY)
# The second entry, for the teacher: the class view, which asks for the
# folder of the handed-in records.
set(tavik_class_entry "${TAVIK_DESKTOP_WORK_DIR}/${tavik_prefix_key}/${TAVIK_APP_ID}.class.desktop")
configure_file("${TAVIK_CLASS_DESKTOP_TEMPLATE}" "${tavik_class_entry}" @ONLY)

file(INSTALL DESTINATION "${tavik_applications_dir}" TYPE FILE FILES "${tavik_entry}" "${tavik_class_entry}")
