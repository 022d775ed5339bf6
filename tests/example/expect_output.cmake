# SPDX-License-Identifier: MIT
# Runs a program as a user would and checks both how it ended and what it
# said: it must exit with status 0 (not crash, not fail) and its output must
# match EXPECT. The output is shown either way.
#
#   cmake "-DCOMMAND=[emulator;...;]program;args..." -DEXPECT=regex -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(COMMAND EXPECT)
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE rc)
message("${output}${error}")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${COMMAND}: ended with ${rc}, not 0")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "${COMMAND}: its output does not match '${EXPECT}'")
endif()
