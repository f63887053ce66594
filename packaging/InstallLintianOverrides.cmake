# SPDX-License-Identifier: GPL-3.0-or-later
# Writes lintian's overrides at install time, from the installed files: an
# override that matches nothing is reported by lintian as unused, so one
# that holds only on some releases is left out where it does not apply.
#
# Set by the install rules before this script runs: TAVIK_OVERRIDES_SOURCE,
# TAVIK_OVERRIDES_DIR, TAVIK_SOUND_MODULE (relative to the prefix, or
# absolute) and TAVIK_OBJDUMP.

function(tavik_full_install_path path out)
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_INSTALL_PREFIX}/${path}")
  endif()
  set(${out} "$ENV{DESTDIR}${path}" PARENT_SCOPE)
endfunction()

tavik_full_install_path("${TAVIK_SOUND_MODULE}" module)
tavik_full_install_path("${TAVIK_OVERRIDES_DIR}" overrides_dir)
execute_process(COMMAND "${TAVIK_OBJDUMP}" -p "${module}"
                OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump cannot read the installed sound module ${module}")
endif()
# Debian 12's toolchain leaves libc out of the module's needed libraries,
# Debian 13's keeps it.
string(REGEX MATCH "NEEDED +libc\\.so\\.6" links_libc "${headers}")

# Each override with the comment lines right above it, which give its reason.
file(STRINGS "${TAVIK_OVERRIDES_SOURCE}" lines)
set(text "")
set(reason "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    string(APPEND reason "${line}\n")
  else()
    if(NOT (links_libc AND line MATCHES "library-not-linked-against-libc"))
      string(APPEND text "${reason}${line}\n")
    endif()
    set(reason "")
  endif()
endforeach()

set(overrides "${overrides_dir}/tavik")
message(STATUS "Installing: ${overrides}")
file(MAKE_DIRECTORY "${overrides_dir}")
file(WRITE "${overrides}" "${text}")
