# SPDX-License-Identifier: MIT
# Run by CPack on each package it made, before it writes the .sha256 files
# (CPACK_POST_BUILD_SCRIPTS): every package is rewritten in one canonical
# form, so that its bytes depend on nothing but the commit. CPack's own
# writers leave too much to the machine: a zip's entry times are local time,
# a .deb's ar members take their modes from the umask, and a whole-tree
# archive lists its files in the order that the file system returns them.
#
#   .tar.gz  GNU tar from the staged tree: one top folder, every path once,
#            in sorted order, owner root, every time SOURCE_DATE_EPOCH;
#            gzip without a name or time
#   .zip     Info-ZIP from the staged tree (CMake's archive writer on
#            Windows): the files in sorted order under one top folder, every
#            time SOURCE_DATE_EPOCH, the writer's local time fixed to UTC
#   .deb     unpacked and built again by dpkg-deb: members and files owned by
#            root, in sorted order, times SOURCE_DATE_EPOCH; "Multi-Arch:
#            same"; no postinst or postrm of CPack's, which only ran
#            ldconfig (the package's ldconfig trigger does that); and the .pc
#            files' prefix /usr, where dpkg installs them
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set")
endif()
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)  # SOURCE_DATE_EPOCH's

# run(COMMAND...): runs it and stops on failure, with what it said.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE error)
  if(rc)
    message(FATAL_ERROR "packaging failed (${rc}): ${ARGN}\n${error}")
  endif()
endfunction()

# The staged tree of an archive is its top folder.
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
get_filename_component(staged_parent "${staged}" DIRECTORY)
get_filename_component(top "${staged}" NAME)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "[.]tar[.]gz$")
    file(REMOVE "${package}")
    execute_process(
      COMMAND tar --create --sort=name --format=gnu --numeric-owner --owner=0 --group=0
              "--mtime=@${epoch}" --directory "${staged_parent}" "${top}"
      COMMAND gzip -9 --no-name
      OUTPUT_FILE "${package}" RESULTS_VARIABLE rcs ERROR_VARIABLE error)
    # Each command's status: RESULT_VARIABLE would hold gzip's alone.
    if(NOT rcs STREQUAL "0;0")
      message(FATAL_ERROR "packaging failed (${rcs}): tar | gzip into ${package}\n${error}")
    endif()

  elseif(package MATCHES "[.]zip$")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staged_parent}" "${staged}/*")
    list(SORT files)
    file(REMOVE "${package}")
    if(CMAKE_HOST_WIN32)
      # Made on Windows (the MSVC zips), by CMake's archive writer.
      set(zip "${CMAKE_COMMAND}" -E tar cf "${package}" --format=zip "--mtime=${date}" --)
    else()
      # Info-ZIP, without its extra fields (CMake's writer records each
      # file's change time, which nothing can set): each entry's time is its
      # file's, SOURCE_DATE_EPOCH, written as local time, which is UTC here.
      set(zip zip -X -D -9 -q "${package}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC0 ${zip} ${files}
                    WORKING_DIRECTORY "${staged_parent}" RESULT_VARIABLE rc ERROR_VARIABLE error)
    if(rc)
      message(FATAL_ERROR "packaging failed (${rc}): the zip ${package}\n${error}")
    endif()

  elseif(package MATCHES "[.]deb$")
    set(tree "${package}.tree")
    file(REMOVE_RECURSE "${tree}")
    run(dpkg-deb --raw-extract "${package}" "${tree}")
    foreach(script postinst postrm)
      if(EXISTS "${tree}/DEBIAN/${script}")
        file(READ "${tree}/DEBIAN/${script}" text)
        string(REGEX REPLACE "#[^\n]*\n|set -e\n|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n|fi\n|ldconfig\n|[ \t\n]+" ""
               rest "${text}")
        if(NOT rest STREQUAL "")
          message(FATAL_ERROR "${package}: its ${script} does more than run ldconfig:\n${text}")
        endif()
        file(REMOVE "${tree}/DEBIAN/${script}")
      endif()
    endforeach()
    # Installed by dpkg, the .pc files are in /usr for good: their prefix is
    # /usr, which pkg-config knows for a system folder and leaves out of the
    # flags it prints (the archives keep the relocatable prefix).
    file(GLOB pc_files RELATIVE "${tree}" "${tree}/usr/lib/*/pkgconfig/*.pc")
    foreach(pc IN LISTS pc_files)
      file(READ "${tree}/${pc}" text)
      string(REGEX REPLACE "(^|\n)prefix=[^\n]*" "\\1prefix=/usr" text "${text}")
      file(WRITE "${tree}/${pc}" "${text}")
      run(touch -h "--date=@${epoch}" "${tree}/${pc}")
      file(MD5 "${tree}/${pc}" md5)
      file(READ "${tree}/DEBIAN/md5sums" sums)
      string(REGEX REPLACE "(^|\n)[0-9a-f]+  ${pc}\n" "\\1${md5}  ${pc}\n" sums "${sums}")
      file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
    endforeach()
    file(READ "${tree}/DEBIAN/control" control)
    if(NOT control MATCHES "(^|\n)Multi-Arch:")
      string(REGEX REPLACE "(^|\n)(Architecture: [^\n]*)" "\\1\\2\nMulti-Arch: same" control "${control}")
      file(WRITE "${tree}/DEBIAN/control" "${control}")
    endif()
    # dpkg-deb wants the control files as a package's are, whatever the umask.
    run(chmod -R u=rwX,go=rX "${tree}/DEBIAN")
    file(REMOVE "${package}")
    run(dpkg-deb --root-owner-group -Zgzip -z9 --build "${tree}" "${package}")
    file(REMOVE_RECURSE "${tree}")
  endif()
endforeach()

# Each package's bill of materials (sbom.cmake), from the package in its final
# form. Not on Windows, where the hosted job makes the MSVC toolset's zip for
# comparison, not for release, and no package manager can say what holds its
# tools.
if(CMAKE_HOST_WIN32)
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/sbom.cmake")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "[.]tar[.]gz$")
    set(packing tar gzip)
  elseif(package MATCHES "[.]zip$")
    set(packing zip)
  else()
    set(packing dpkg-deb gzip)
  endif()
  set(packing_tools "")
  foreach(tool IN LISTS packing)
    find_program(QUORVEL_LORIMET_PACKING_${tool} ${tool})
    if(NOT QUORVEL_LORIMET_PACKING_${tool})
      message(FATAL_ERROR "${tool}, which made ${package}, is not found")
    endif()
    list(APPEND packing_tools "${QUORVEL_LORIMET_PACKING_${tool}}")
  endforeach()
  sbom_write("${package}" ${CPACK_QUORVEL_LORIMET_TOOLS} ${packing_tools})
endforeach()
