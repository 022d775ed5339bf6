# SPDX-License-Identifier: MIT
# The library's ABI, read from its debug information, is the committed
# baseline's: its functions, variables and types, not its file name. The
# SONAME carries the version, so that a new version's library may stand
# beside the old one; the baseline holds none (abi_baseline.cmake), and the
# comparison leaves it out, so that a release that changes nothing but its
# version passes unchanged. A configuration built without debug information
# cannot be compared: the check says so, and the test is skipped.
#
#   cmake -DABIDIFF=abidiff -DBASELINE=x.abi -DLIBRARY=... -DCONFIG=...
#         -DDEBUG_INFO=1|0 -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(ABIDIFF BASELINE LIBRARY CONFIG DEBUG_INFO)
file(READ "${BASELINE}" baseline)
if(baseline MATCHES " soname='")
  message(FATAL_ERROR "${BASELINE} names the library's file (soname=), which changes with the "
                      "version: rebuild it with the abi-baseline target")
endif()
if(NOT DEBUG_INFO)
  message("artifact.abi needs debug information, and the ${CONFIG} configuration is built "
          "without it; a Debug or RelWithDebInfo build compares the ABI")
  return()
endif()
execute_process(COMMAND "${ABIDIFF}" --ignore-soname "${BASELINE}" "${LIBRARY}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(rc)
  message(FATAL_ERROR "the ABI differs from ${BASELINE} (abidiff ${rc}):\n${report}")
endif()
message(STATUS "${LIBRARY}: ABI as in ${BASELINE}")
