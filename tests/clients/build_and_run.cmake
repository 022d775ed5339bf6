# SPDX-License-Identifier: MIT
# Builds the client programs in one form with one compiler (project/), runs
# them, and reports what was built and what was left out. With REQUIRE_ALL,
# only what needs captured frames may be left out. The build folder is kept
# from run to run, as a user's is: a run with nothing changed compiles
# nothing again (the migrated sources are rewritten only when they change).
#
#   cmake -DCXX=... [-DCXX_FLAGS=...] -DFORM=linked|header_only -DLIBRARY_SOURCE=...
#         -DBINARY=... -DGENERATOR=... [-DREQUIRE_ALL=ON] -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(CXX FORM LIBRARY_SOURCE BINARY GENERATOR)
lorimet_run(_ "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/project" -B "${BINARY}"
            -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_COMPILER=${CXX}"
            "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DLIBRARY_SOURCE=${LIBRARY_SOURCE}"
            "-DCLIENTS=${CMAKE_CURRENT_LIST_DIR}" "-DFORM=${FORM}")
lorimet_run(_ "${CMAKE_COMMAND}" --build "${BINARY}" --config Release)
file(READ "${BINARY}/clients.txt" report)
message("${report}")
if(NOT report MATCHES "built ")
  message(FATAL_ERROR "no client was built")
endif()
if(REQUIRE_ALL AND report MATCHES "left out [^\n]*needs [^\n]*<")
  message(FATAL_ERROR "a client was left out for want of the standard library's part: ${CMAKE_MATCH_0}")
endif()
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${BINARY}" -C Release --output-on-failure
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
message("${said}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a client program failed")
endif()
