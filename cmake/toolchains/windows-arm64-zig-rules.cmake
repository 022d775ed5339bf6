# SPDX-License-Identifier: MIT
# Read by CMake after its own rules for the ARM64 Zig toolchain: shared
# libraries (DLLs) are linked by tools/zig/bin/aarch64-windows-dll, without
# the C or C++ runtime and with a reproducible header; programs keep CMake's
# rule. Every target links kernel32 and nothing else by default: of CMake's
# usual list, uuid is a static library of the MinGW runtime.
set(CMAKE_CXX_CREATE_SHARED_LIBRARY
    "${QUORVEL_LORIMET_ZIG_BIN}/aarch64-windows-dll <TARGET> <TARGET_IMPLIB> <OBJECTS> <LINK_LIBRARIES>")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "-lkernel32")
