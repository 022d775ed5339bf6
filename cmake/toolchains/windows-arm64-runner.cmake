# SPDX-License-Identifier: MIT
# Included by the Windows ARM64 toolchains: ARM64 Windows programs run under
# arm64 Wine in an emulated arm64 root file system (tools/wine/runner;
# 'tools/setup-machine --arm64' as root, then 'runner arm64 prepare' as the
# user, set it up). Where it is not ready, the build's programs are built but not run, and
# QUORVEL_LORIMET_RUNNER_MISSING says why.
get_filename_component(_runner "${CMAKE_CURRENT_LIST_DIR}/../../tools/wine/runner" ABSOLUTE)
execute_process(COMMAND "${_runner}" arm64 ready RESULT_VARIABLE _not_ready
                ERROR_VARIABLE QUORVEL_LORIMET_RUNNER_MISSING ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT _not_ready)
  set(QUORVEL_LORIMET_RUNNER "${_runner};arm64")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVEL_LORIMET_RUNNER};run;${CMAKE_BINARY_DIR}")
endif()
