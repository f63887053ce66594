# SPDX-License-Identifier: GPL-3.0-or-later
# What the Debian package is worked out from on the machine that builds it:
# the release (the package's version), the packages that hold the files the
# program loads at run time, and Qt Multimedia's back end.

# The package's version: the project's, with the Debian release it is built
# for (3.0.0~deb12, 3.0.0~deb13), read from /etc/os-release.
cmake_host_system_information(RESULT tavik_os_id QUERY DISTRIB_ID)
cmake_host_system_information(RESULT tavik_os_version QUERY DISTRIB_VERSION_ID)
if(tavik_os_id STREQUAL "debian" AND tavik_os_version MATCHES "^[0-9]+")
  string(REGEX MATCH "^[0-9]+" tavik_os_major "${tavik_os_version}")
  set(TAVIK_DEB_VERSION "${PROJECT_VERSION}~deb${tavik_os_major}")
else()
  set(TAVIK_DEB_VERSION "${PROJECT_VERSION}")
endif()

# tavik_debian_package_of(OUT FILE): the Debian package that installed FILE
# (symbolic links followed), as dpkg knows it, without its architecture.
function(tavik_debian_package_of out file)
  find_program(TAVIK_DPKG_QUERY dpkg-query REQUIRED)
  file(REAL_PATH "${file}" real)
  foreach(candidate "${file}" "${real}")
    execute_process(COMMAND ${TAVIK_DPKG_QUERY} -S "${candidate}"
                    OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE rc)
    # "libcups2t64:amd64: /usr/lib/x86_64-linux-gnu/libcups.so.2"
    if(rc EQUAL 0 AND owner MATCHES "^([^:, ]+)")
      set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No Debian package holds ${file}; scripts/install-deps installs what the package needs")
endfunction()

# tavik_qt_media_backend(OUT PLUGIN_DIR): "FFmpeg" or "GStreamer", the back
# end Qt Multimedia plays through. From Qt 6.5 on it takes FFmpeg when its
# plugin is there; Qt 6.4 takes GStreamer first.
function(tavik_qt_media_backend out plugin_dir)
  set(ffmpeg EXISTS "${plugin_dir}/libffmpegmediaplugin.so")
  set(gstreamer EXISTS "${plugin_dir}/libgstreamermediaplugin.so")
  if(Qt6_VERSION VERSION_GREATER_EQUAL 6.5 AND ${ffmpeg})
    set(backend FFmpeg)
  elseif(${gstreamer})
    set(backend GStreamer)
  elseif(${ffmpeg})
    set(backend FFmpeg)
  else()
    message(FATAL_ERROR "Qt Multimedia has no back end in ${plugin_dir}")
  endif()
  set(${out} ${backend} PARENT_SCOPE)
endfunction()
