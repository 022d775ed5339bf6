# SPDX-License-Identifier: MIT
# Configures, builds and runs the consumer project against an install tree.
#
#   cmake -DHOW=find_package|pkg-config [-DFORM=linked|header] -DPREFIX=... -DSOURCE=... -DBINARY=...
#         -DGENERATOR=... -DCONFIG=Release -DVERSION=x.y.z [-DCXX=... -DCXX_FLAGS=... -DLINK_FLAGS=...]
#         [-DTOOLCHAIN=file "-DEMULATOR=runner;..."] [-DPLATFORM=ARM64 -DTOOLSET=v143]
#         [-DPKG_CONFIG_PREFIX=dir] -P this
#
# The flags are the library build's own, so that a sanitized library gets a
# sanitized consumer. A cross build gives its toolchain file and the
# emulator that runs its programs; a Visual Studio build its platform and
# toolset.
include("${CMAKE_CURRENT_LIST_DIR}/script_support.cmake")
lorimet_require_defined(HOW PREFIX SOURCE BINARY GENERATOR CONFIG VERSION)
file(REMOVE_RECURSE "${BINARY}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "")
file(GLOB _pc_dirs "${PREFIX}/lib*/pkgconfig" "${PREFIX}/lib/*/pkgconfig")
string(REPLACE ";" ":" _pc_path "${_pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "${_pc_path}")

if(NOT DEFINED FORM)
  set(FORM linked)
endif()
set(options "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DHOW=${HOW}" "-DFORM=${FORM}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
            "-DLORIMET_VERSION=${VERSION}"
            -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(DEFINED CXX)
  list(APPEND options "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
                      "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
endif()
if(DEFINED TOOLCHAIN)
  # The package, and the library that pkg-config names, are found where they
  # were unpacked, not only in the target's root.
  list(APPEND options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH
                      -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH)
endif()
if(DEFINED PKG_CONFIG_PREFIX)
  # .pc files that name their prefix outright (the Debian packages' /usr),
  # unpacked elsewhere: pkg-config is told where that prefix is.
  list(APPEND options "-DPKG_CONFIG_ARGN=--define-variable=prefix=${PKG_CONFIG_PREFIX}")
endif()
if(DEFINED PLATFORM)
  list(APPEND options -A "${PLATFORM}")
endif()
if(DEFINED TOOLSET)
  list(APPEND options -T "${TOOLSET}")
endif()

lorimet_run(_ "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}" ${options})
lorimet_run(_ "${CMAKE_COMMAND}" --build "${BINARY}" --config "${CONFIG}")

lorimet_built_program(program "${BINARY}" consumer "${CONFIG}")
execute_process(COMMAND ${EMULATOR} "${program}" RESULT_VARIABLE rc OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
message("${output}")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${program} ended with ${rc}, not 0")
endif()
