# SPDX-License-Identifier: MIT
# Windows on ARM64 with MSVC's C++ ABI, built with Clang 19 (see
# windows-msvc-clang.cmake). Its programs run under the emulated ARM64 Wine
# (tools/wine/runner), where it is ready; else they are built but not run.
set(CMAKE_SYSTEM_PROCESSOR ARM64)
set(_msvc_clang_triple aarch64-pc-windows-msvc)
include("${CMAKE_CURRENT_LIST_DIR}/windows-msvc-clang.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/windows-arm64-runner.cmake")
