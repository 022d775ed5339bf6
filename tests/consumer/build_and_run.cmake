cmake_minimum_required(VERSION 3.18)

# Configures, builds and runs the consumer project against an install tree.
#   cmake -DHOW=find_package|pkg-config -DPREFIX=... -DSOURCE=... -DBINARY=...
#         -DGENERATOR=... -DCXX=... [-DCXX_FLAGS=... -DLINK_FLAGS=...] -P this
# The flags are the library build's own, so that a sanitized library gets a
# sanitized consumer.
file(REMOVE_RECURSE "${BINARY}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "")
foreach(libdir lib lib64 lib/x86_64-linux-gnu lib/aarch64-linux-gnu)
  if(EXISTS "${PREFIX}/${libdir}/pkgconfig")
    set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${libdir}/pkgconfig")
  endif()
endforeach()

macro(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endmacro()

step("${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}"
     "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
     "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}" "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DHOW=${HOW}"
     -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
step("${CMAKE_COMMAND}" --build "${BINARY}")
step("${BINARY}/consumer")
