# SPDX-License-Identifier: MIT
# The install components split the install into coherent sets: each one,
# installed alone, holds exactly its own kind of file; together they hold
# everything a full install does; nothing is left in "Unspecified".
#
#   runtime        the versioned shared library, or the DLL
#   development    headers (with the version.hpp that the build writes),
#                  link name, import library or archive, the DLL's PDB
#                  (beside the DLL), CMake package, pkg-config file
#   documentation  the licence and the README
#
#   cmake -DBUILD=... -DCONFIG=... -DWORK=... -DLIBDIR=lib -DSHARED=ON|OFF
#         -DWINDOWS=1|0 -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(BUILD CONFIG WORK LIBDIR SHARED WINDOWS)
file(REMOVE_RECURSE "${WORK}")

# installed(OUT [COMPONENT]): the files (and links) one install gives.
function(installed out)
  set(prefix "${WORK}/whole")
  set(component "")
  if(ARGN)
    set(prefix "${WORK}/${ARGN}")
    set(component --component ${ARGN})
  endif()
  lorimet_run(_ "${CMAKE_COMMAND}" --install "${BUILD}" --config "${CONFIG}" --prefix "${prefix}"
              ${component})
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${prefix}" "${prefix}/*")
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "[.]" libdir "${LIBDIR}")
if(WINDOWS)
  set(runtime_pattern "^bin/[^/]+[.]dll$")
  set(development_pattern "^(include/.+|bin/[^/]+[.]pdb|${libdir}/[^/]+[.](lib|a)|${libdir}/cmake/quorvel_lorimet/[^/]+|${libdir}/pkgconfig/quorvel_lorimet_noop(_header)?[.]pc)$")
  set(documentation_pattern "^(LICENSE|README[.]md)$")
else()
  set(runtime_pattern "^${libdir}/libquorvel_lorimet_noop[.]so[.][0-9]+[.][0-9]+([.][0-9]+)?$")
  set(development_pattern "^(include/.+|${libdir}/libquorvel_lorimet_noop[.](so|a)|${libdir}/cmake/quorvel_lorimet/[^/]+|${libdir}/pkgconfig/quorvel_lorimet_noop(_header)?[.]pc)$")
  set(documentation_pattern "^share/doc/quorvel_lorimet/(LICENSE|README[.]md)$")
endif()

set(failures "")
set(union "")
foreach(component runtime development documentation)
  installed(files ${component})
  if(NOT files AND NOT (component STREQUAL "runtime" AND NOT SHARED))
    string(APPEND failures "  ${component}: installs nothing\n")
  endif()
  foreach(file IN LISTS files)
    if(NOT file MATCHES "${${component}_pattern}")
      string(APPEND failures "  ${component}: ${file} does not belong in it\n")
    endif()
  endforeach()
  if(component STREQUAL "development" AND NOT "include/quorvel/lorimet/version.hpp" IN_LIST files)
    string(APPEND failures "  development: no include/quorvel/lorimet/version.hpp, which the build writes\n")
  endif()
  list(LENGTH files n)
  message(STATUS "${component}: ${n} files")
  list(APPEND union ${files})
endforeach()
list(SORT union)

installed(all)
if(NOT union STREQUAL all)
  string(APPEND failures "  the components together are not the whole install:\n"
                         "    components: ${union}\n    whole:      ${all}\n")
endif()
installed(unspecified Unspecified)
if(unspecified)
  string(APPEND failures "  left in Unspecified: ${unspecified}\n")
endif()

if(failures)
  message(FATAL_ERROR "install components:\n${failures}")
endif()
