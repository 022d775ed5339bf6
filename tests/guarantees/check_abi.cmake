# SPDX-License-Identifier: MIT
# The library's ABI, read from its debug information, is the committed
# baseline's. A configuration built without debug information cannot be
# compared: the check says so, and the test is skipped.
#
#   cmake -DABIDIFF=abidiff -DBASELINE=x.abi -DLIBRARY=... -DCONFIG=...
#         -DDEBUG_INFO=1|0 -P this
include("${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake")
lorimet_require_defined(ABIDIFF BASELINE LIBRARY CONFIG DEBUG_INFO)
if(NOT DEBUG_INFO)
  message("artifact.abi needs debug information, and the ${CONFIG} configuration is built "
          "without it; a Debug or RelWithDebInfo build compares the ABI")
  return()
endif()
execute_process(COMMAND "${ABIDIFF}" "${BASELINE}" "${LIBRARY}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(rc)
  message(FATAL_ERROR "the ABI differs from ${BASELINE} (abidiff ${rc}):\n${report}")
endif()
message(STATUS "${LIBRARY}: ABI as in ${BASELINE}")
