# SPDX-License-Identifier: MIT
# Windows on x86-64 with MSVC's C++ ABI, built with Clang 19 (see
# windows-msvc-clang.cmake). Its programs run under the host's Wine
# (tools/wine/runner).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_msvc_clang_triple x86_64-pc-windows-msvc)
include("${CMAKE_CURRENT_LIST_DIR}/windows-msvc-clang.cmake")

get_filename_component(_runner "${CMAKE_CURRENT_LIST_DIR}/../../tools/wine/runner" ABSOLUTE)
set(QUORVEL_LORIMET_RUNNER "${_runner};x64")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVEL_LORIMET_RUNNER};run;${CMAKE_BINARY_DIR}")
