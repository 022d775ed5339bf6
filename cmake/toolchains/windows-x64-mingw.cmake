# SPDX-License-Identifier: MIT
# Windows on x86-64, cross-built with Debian's mingw-w64 (posix thread model,
# called by its full name: the win32 variant has no std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/target_root.cmake")

# Programs are linked statically, so nothing but system DLLs and the DLL
# under test has to be found at run time. The DLL itself needs no runtime.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# DLLs are linked by LLD (windows-x64-mingw-rules.cmake).
find_program(QUORVEL_LORIMET_LLD_DRIVER clang++-19 REQUIRED)
find_program(QUORVEL_LORIMET_LLD ld.lld-19 REQUIRED)
# What links the DLLs, for the packages' bills of materials.
set(QUORVEL_LORIMET_DLL_LINK_TOOLS "${QUORVEL_LORIMET_LLD_DRIVER}" "${QUORVEL_LORIMET_LLD}")
set(CMAKE_USER_MAKE_RULES_OVERRIDE_CXX "${CMAKE_CURRENT_LIST_DIR}/windows-x64-mingw-rules.cmake")

# Windows programs run under the host's Wine (tools/wine/runner); CTest starts
# and stops the wine server around the tests.
get_filename_component(_runner "${CMAKE_CURRENT_LIST_DIR}/../../tools/wine/runner" ABSOLUTE)
set(QUORVEL_LORIMET_RUNNER "${_runner};x64")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVEL_LORIMET_RUNNER};run;${CMAKE_BINARY_DIR}")
