# SPDX-License-Identifier: MIT
# Windows on ARM64 (aarch64-windows-gnu), cross-built with the Clang bundled in
# the pinned Zig (tools/zig; install it with 'npm ci' there). Zig brings its own
# C++ runtime and Windows import libraries. DLLs are linked without them (see
# windows-arm64-zig-rules.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ARM64)

get_filename_component(_zig_bin "${CMAKE_CURRENT_LIST_DIR}/../../tools/zig/bin" ABSOLUTE)
set(CMAKE_C_COMPILER "${_zig_bin}/aarch64-windows-cc")
set(CMAKE_CXX_COMPILER "${_zig_bin}/aarch64-windows-c++")
set(CMAKE_AR "${_zig_bin}/aarch64-windows-ar" CACHE FILEPATH "")
set(CMAKE_RANLIB "${_zig_bin}/aarch64-windows-ranlib" CACHE FILEPATH "")
set(QUORVEL_LORIMET_ZIG_BIN "${_zig_bin}")
set(CMAKE_USER_MAKE_RULES_OVERRIDE_CXX "${CMAKE_CURRENT_LIST_DIR}/windows-arm64-zig-rules.cmake")

include("${CMAKE_CURRENT_LIST_DIR}/target_root.cmake")

# ARM64 Windows programs run under arm64 Wine in an emulated arm64 root file
# system (tools/wine/runner; 'runner arm64 register' as root, then 'runner
# arm64 prepare' as the user, set it up). Where it is not ready, the build's
# programs are built but not run.
get_filename_component(_runner "${CMAKE_CURRENT_LIST_DIR}/../../tools/wine/runner" ABSOLUTE)
execute_process(COMMAND "${_runner}" arm64 ready RESULT_VARIABLE _not_ready
                ERROR_VARIABLE QUORVEL_LORIMET_RUNNER_MISSING ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT _not_ready)
  set(QUORVEL_LORIMET_RUNNER "${_runner};arm64")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVEL_LORIMET_RUNNER};run;${CMAKE_BINARY_DIR}")
endif()
