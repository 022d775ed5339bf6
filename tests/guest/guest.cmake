# SPDX-License-Identifier: MIT
# The library as a guest, on a machine without GoogleTest or Google Benchmark:
#   add_subdirectory  a parent project builds it inside its own build; the
#                     parent's own library stays static, nothing of ours is
#                     cached, built for testing or installed, and the
#                     parent's program runs
#   plain             cmake -S . -B build with no preset configures and
#                     builds the library
#
#   cmake -DCASE=... -DSOURCE=... -DWORK=... -DGENERATOR=... -DCONFIG=... -DCXX=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(CASE SOURCE WORK GENERATOR CONFIG CXX)
file(REMOVE_RECURSE "${WORK}")
set(without -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
            -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${CONFIG}")

if(CASE STREQUAL "add_subdirectory")
  lorimet_run(_ "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/parent" -B "${WORK}/build"
              "-DLORIMET_SOURCE=${SOURCE}" ${without})
  lorimet_run(_ "${CMAKE_COMMAND}" --build "${WORK}/build" --config "${CONFIG}")
  lorimet_built_program(app "${WORK}/build" parent_app "${CONFIG}")
  lorimet_run(_ "${app}")
  lorimet_run(_ "${CMAKE_COMMAND}" --install "${WORK}/build" --prefix "${WORK}/prefix"
              --config "${CONFIG}")
  file(GLOB_RECURSE installed "${WORK}/prefix/*")
  if(installed)
    message(FATAL_ERROR "the parent's install shipped the library's files: ${installed}")
  endif()
elseif(CASE STREQUAL "plain")
  lorimet_run(_ "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}/build" ${without})
  lorimet_run(_ "${CMAKE_COMMAND}" --build "${WORK}/build" --config "${CONFIG}")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
message(STATUS "${CASE}: configured, built and left the build as it was")
