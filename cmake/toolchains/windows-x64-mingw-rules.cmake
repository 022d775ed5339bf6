# SPDX-License-Identifier: MIT
# Read by CMake after its own rules for the mingw-w64 GCC toolchain: shared
# libraries (DLLs) are linked by Debian's LLD 19, with Clang 19 as its driver
# (which takes GCC's options), from GCC's objects and against mingw-w64's
# import libraries: GCC's driver here always runs GNU ld, which cannot mark a
# DLL for Control Flow Guard or CET. Programs keep CMake's rule.
set(CMAKE_CXX_CREATE_SHARED_LIBRARY
    "${QUORVEL_LORIMET_LLD_DRIVER} --target=x86_64-w64-mingw32 -fuse-ld=lld -shared <LINK_FLAGS> -o <TARGET> -Wl,--out-implib,<TARGET_IMPLIB> -Wl,--major-image-version,<TARGET_VERSION_MAJOR>,--minor-image-version,<TARGET_VERSION_MINOR> <OBJECTS> <LINK_LIBRARIES>")
