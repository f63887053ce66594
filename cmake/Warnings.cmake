# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for our own targets; third-party headers come in as system includes.
function(tavik_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
      -Wsign-conversion -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
      -Wnull-dereference -Wimplicit-fallthrough)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Tables of records that hold records are written flat ({1, 3, 2, ...}),
    # as brace elision allows; clang alone would ask for the inner braces.
    target_compile_options(${target} PRIVATE -Wno-missing-braces)
  endif()
endfunction()
