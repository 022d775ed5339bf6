# SPDX-License-Identifier: MIT
# Builds the real back-end (backend.cpp) as a shared library and
# exact_frames.cpp against it, with one compiler at one optimisation level,
# and runs the program.
#
#   cmake -DCXX=... [-DCXX_FLAGS=...] -DLEVEL=-O0|-O2 -DINCLUDE=... -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake")
lorimet_require_defined(CXX LEVEL INCLUDE WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS}")
lorimet_run(_ "${CXX}" ${flags} -std=c++17 ${LEVEL} -fPIC -shared -I "${INCLUDE}"
            "${CMAKE_CURRENT_LIST_DIR}/backend.cpp" -o "${WORK}/libreal_backend.so")
lorimet_run(_ "${CXX}" ${flags} -std=c++17 ${LEVEL} -Wall -Wextra -Werror -rdynamic -I "${INCLUDE}"
            "${CMAKE_CURRENT_LIST_DIR}/exact_frames.cpp" -o "${WORK}/exact_frames"
            "-L${WORK}" -lreal_backend "-Wl,-rpath,${WORK}" -ldl)
execute_process(COMMAND "${WORK}/exact_frames" RESULT_VARIABLE rc OUTPUT_VARIABLE said
                ERROR_VARIABLE said)
message("${said}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${CXX} ${LEVEL}: frames are not exact under a real back-end")
endif()
