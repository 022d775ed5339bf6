# SPDX-License-Identifier: MIT
# Included by the package scripts: checks each of PACKAGE (globs, one file
# each) against the .sha256 file beside it and unpacks them into a fresh
# folder, WORK/unpacked: a .zip or .tar.gz must hold one folder named after
# it, which is PREFIX; .deb files are unpacked with dpkg-deb, their /usr being
# PREFIX (and PKG_CONFIG_PREFIX), and their .pc files must say prefix=/usr,
# where dpkg installs them.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(PACKAGE WORK)
file(REMOVE_RECURSE "${WORK}")
set(root "${WORK}/unpacked")
file(MAKE_DIRECTORY "${root}")

lorimet_one_file_each(packages ${PACKAGE})

set(PREFIX "${root}")
foreach(package IN LISTS packages)
  lorimet_check_sha256("${package}")
  get_filename_component(name "${package}" NAME)
  if(package MATCHES "[.]deb$")
    lorimet_run(_ dpkg-deb -x "${package}" "${root}")
    set(PREFIX "${root}/usr")
    set(PKG_CONFIG_PREFIX "${root}/usr")
    lorimet_run(contents dpkg-deb -c "${package}")
    string(REGEX MATCHALL "[^ \n]+[.]pc\n" pc_files "${contents}")
    foreach(pc IN LISTS pc_files)
      string(STRIP "${pc}" pc)
      file(STRINGS "${root}/${pc}" prefix_line REGEX "^prefix=")
      if(NOT prefix_line STREQUAL "prefix=/usr")
        message(FATAL_ERROR "${name}: ${pc} says ${prefix_line}, not prefix=/usr")
      endif()
    endforeach()
  else()
    # An archive unpacks into one folder, named after it.
    lorimet_run(_ "${CMAKE_COMMAND}" -E chdir "${root}" "${CMAKE_COMMAND}" -E tar xf "${package}")
    string(REGEX REPLACE "[.](zip|tar[.]gz)$" "" top "${name}")
    file(GLOB unpacked RELATIVE "${root}" "${root}/*")
    if(NOT unpacked STREQUAL top)
      message(FATAL_ERROR "${name} unpacks into ${unpacked}, not into one folder ${top}")
    endif()
    set(PREFIX "${root}/${top}")
  endif()
  message(STATUS "${name}: checksum as listed; unpacked")
endforeach()

