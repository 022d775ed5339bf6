# SPDX-License-Identifier: MIT
# rejected.cpp compiles with REJECTED=0 and fails with REJECTED=CASE, saying
# what DIAGNOSTIC matches.
#
#   cmake -DCOMPILER=g++ -DSTANDARD=c++11 [-DFLAGS=...] -DINCLUDE=... -DCASE=1 "-DDIAGNOSTIC=regex" -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(COMPILER STANDARD INCLUDE CASE DIAGNOSTIC)
set(compile "${COMPILER}" ${FLAGS} "-std=${STANDARD}" -Wall -Wextra -Werror -fsyntax-only -I "${INCLUDE}"
            "${CMAKE_CURRENT_LIST_DIR}/rejected.cpp")
lorimet_run(_ ${compile} -DREJECTED=0)
execute_process(COMMAND ${compile} -DREJECTED=${CASE} RESULT_VARIABLE rc OUTPUT_VARIABLE said
                ERROR_VARIABLE said)
if(rc EQUAL 0)
  message(FATAL_ERROR "case ${CASE} compiled")
endif()
if(NOT said MATCHES "${DIAGNOSTIC}")
  message(FATAL_ERROR "case ${CASE} was refused without saying '${DIAGNOSTIC}':\n${said}")
endif()
message(STATUS "case ${CASE} refused: ${CMAKE_MATCH_0}")
