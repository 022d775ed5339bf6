# SPDX-License-Identifier: MIT
# Windows with MSVC's C++ ABI, cross-built with Debian's Clang 19 and linked by
# its lld-link, without any of Microsoft's files: included by
# windows-arm64-msvc-clang.cmake and windows-x64-msvc-clang.cmake, which set
# CMAKE_SYSTEM_PROCESSOR and _msvc_clang_triple first.
#
# What Microsoft's toolchain would bring is this project's own, and small:
#   - src/msvc_std: the few standard headers that the library's headers
#     include, with MSVC's std::string as a caller of the DLL sees it (see
#     src/msvc_std/string): no standard library is linked, none is needed;
#   - kernel32.def, turned into an import library by lld-link: the system
#     functions that the DLLs (one) and the test programs call;
#   - ucrtbased.def, the same for the debug C runtime: the two functions
#     that the Debug DLL (the Debug layout of std::string) calls.
# Nothing is linked that is not named: no C runtime, no default library.
# Programs built here have no standard library either; the tests' programs
# are written for that (tests/msvc_abi).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET "${_msvc_clang_triple}")
set(CMAKE_LINKER lld-link-19)
set(CMAKE_AR llvm-ar CACHE FILEPATH "")
# Checks compile but never link: a program needs an entry point of its own.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

get_filename_component(_msvc_std "${CMAKE_CURRENT_LIST_DIR}/../../src/msvc_std" ABSOLUTE)
get_filename_component(_source "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
# No exceptions or RTTI (nothing throws, nothing is looked up), no stack
# cookies or probes (the C runtime's), CodeView debug information for the
# PDB (without the compiler's command line), and no time stamps or build
# paths in the objects. malloc is not the compiler's to rewrite: the Debug
# layout of the stand-in's std::string takes its proxy from malloc of
# ucrtbased.dll, the one function of it that the Debug DLL may import with
# abort, and Clang would make a malloc whose block is then zeroed a call of
# calloc.
set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem ${_msvc_std} -fno-builtin-malloc -fno-exceptions -fno-rtti -fno-stack-protector \
-mno-stack-arg-probe -g -gcodeview -gno-codeview-command-line -mno-incremental-linker-compatible -ffile-prefix-map=${_source}=. \
-fdebug-compilation-dir=.")
set(CMAKE_MSVC_RUNTIME_LIBRARY "")
set(CMAKE_USER_MAKE_RULES_OVERRIDE_CXX "${CMAKE_CURRENT_LIST_DIR}/windows-msvc-clang-rules.cmake")
set(QUORVEL_LORIMET_SYSTEM_IMPORTS_DEF "${CMAKE_CURRENT_LIST_DIR}/kernel32.def")
set(QUORVEL_LORIMET_DEBUG_RUNTIME_IMPORTS_DEF "${CMAKE_CURRENT_LIST_DIR}/ucrtbased.def")
# A Debug program is built as MSVC's Debug configuration builds it (/MDd):
# with _DEBUG, which gives it the Debug layout of std::string.
set(CMAKE_CXX_FLAGS_DEBUG_INIT "-D_DEBUG")

include("${CMAKE_CURRENT_LIST_DIR}/target_root.cmake")
