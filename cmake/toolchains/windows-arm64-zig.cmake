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
# CMake's checks of the compiler, as project() enables C++, build a static
# library, not a program: linking a program makes Zig build its C and C++
# runtime for the target (two minutes on two processors, in every new Zig
# cache), which only the test programs need; the DLL is linked without it.
# CMakeLists.txt unsets it after project(): every later check links.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# What the rule links DLLs with (tools/zig/bin/aarch64-windows-dll), for the
# packages' bills of materials.
find_program(QUORVEL_LORIMET_LLD ld.lld-19 REQUIRED)
find_program(QUORVEL_LORIMET_LLD_LINK lld-link-19 REQUIRED)
set(QUORVEL_LORIMET_DLL_LINK_TOOLS "${QUORVEL_LORIMET_LLD}" "${QUORVEL_LORIMET_LLD_LINK}")

include("${CMAKE_CURRENT_LIST_DIR}/target_root.cmake")

include("${CMAKE_CURRENT_LIST_DIR}/windows-arm64-runner.cmake")
