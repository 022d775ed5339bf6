# SPDX-License-Identifier: MIT
# Windows on ARM64 with MSVC's C++ ABI, built with Clang 19 (see
# windows-msvc-clang.cmake). Its programs run under the emulated ARM64 Wine
# (tools/wine/runner), where it is ready; else they are built but not run.
set(CMAKE_SYSTEM_PROCESSOR ARM64)
set(_msvc_clang_triple aarch64-pc-windows-msvc)
include("${CMAKE_CURRENT_LIST_DIR}/windows-msvc-clang.cmake")

get_filename_component(_runner "${CMAKE_CURRENT_LIST_DIR}/../../tools/wine/runner" ABSOLUTE)
execute_process(COMMAND "${_runner}" arm64 ready RESULT_VARIABLE _not_ready
                ERROR_VARIABLE QUORVEL_LORIMET_RUNNER_MISSING ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT _not_ready)
  set(QUORVEL_LORIMET_RUNNER "${_runner};arm64")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVEL_LORIMET_RUNNER};run;${CMAKE_BINARY_DIR}")
endif()
