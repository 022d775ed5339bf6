# SPDX-License-Identifier: MIT
# What the test folders share, included by tests/CMakeLists.txt before it adds
# them (so that it applies in tests/ and every folder below, and nowhere
# else): the test framework, the helpers that register a test program, what
# the build is (sanitized, its standard library, its library type), and the
# compilers that build the tests' own programs against the headers. Each
# check lives in its own folder, tests/<prefix>/.
# Clang for MSVC's ABI has no standard library here (no Microsoft files), and
# so no GoogleTest: its DLL is called by programs of its own (msvc_abi/) and
# checked from its binary, as every DLL is.
if(QUORVEL_LORIMET_MSVC_ABI AND NOT MSVC)
  set(_standard_library OFF)
else()
  set(_standard_library ON)
endif()

# GoogleTest: the system's package; built from Debian's sources for a cross
# build; and for MSVC, built from its release archive, pinned by its SHA-256.
if(NOT _standard_library)
elseif(MSVC)
  include(FetchContent)
  FetchContent_Declare(googletest
    URL https://github.com/google/googletest/archive/refs/tags/release-1.12.1.tar.gz
        https://deb.debian.org/debian/pool/main/g/googletest/googletest_1.12.1.orig.tar.gz
    URL_HASH SHA256=81964fe578e9bd7c94dfdb09c8e4d6e6759e19967e397dbea48d1c10e45d0df2)
  FetchContent_GetProperties(googletest)
  if(NOT googletest_POPULATED)
    FetchContent_Populate(googletest)
  endif()
  set(QUORVEL_LORIMET_GTEST_SOURCE_DIR "${googletest_SOURCE_DIR}")
  # The tests use the DLL runtime (/MD), as the library does.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
elseif(CMAKE_CROSSCOMPILING)
  set(QUORVEL_LORIMET_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
      "GoogleTest's sources, built for cross builds")
endif()
if(NOT _standard_library)
elseif(QUORVEL_LORIMET_GTEST_SOURCE_DIR)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_SHARED_LIBS OFF)  # in this folder only: GoogleTest links statically
  add_subdirectory("${QUORVEL_LORIMET_GTEST_SOURCE_DIR}" googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
if(_standard_library)
  find_package(Threads REQUIRED)
  include(GoogleTest)
endif()
if(WIN32)
  # <windows.h> would define min and max as macros, and std::max would break.
  add_compile_definitions(NOMINMAX)
endif()

# A sanitized build runs the behaviour tests; what reads the built artifact
# or the build itself is read from an uninstrumented one.
string(FIND "${CMAKE_CXX_FLAGS}" "-fsanitize" _at)
if(_at EQUAL -1)
  set(_sanitized FALSE)
else()
  set(_sanitized TRUE)
endif()

# lorimet_add_program_test(NAME TARGET [GTEST]): a test program, run through
# the runner where there is one (_runner_fixture, which runner/ sets for
# the folders added after it). GoogleTest programs have their cases listed
# one by one, except through a runner, where that would start it once per case.
# The cases GoogleTest lists are labelled here, as the rest are at the end
# (tests/tiers/tiers.cmake), by their name.
function(lorimet_add_program_test name target)
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(STATUS "${name}: built, not run (${QUORVEL_LORIMET_RUNNER_MISSING})")
  elseif(ARGN STREQUAL "GTEST" AND NOT CMAKE_CROSSCOMPILING)
    lorimet_test_labels(${name} _labels)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX ${name}.
      PROPERTIES LABELS "${_labels}")
  else()
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${_runner_fixture}")
  endif()
endfunction()

# lorimet_gtest_header(TARGET): GoogleTest's header, which takes most of each
# test file's compile time, parsed once for all the test programs: the first
# makes it a precompiled header, the others reuse it. Natively with GCC or
# Clang only, whose precompiled headers take the other programs' macros.
function(lorimet_gtest_header target)
  if(CMAKE_CROSSCOMPILING OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return()
  endif()
  get_property(first GLOBAL PROPERTY QUORVEL_LORIMET_GTEST_PCH)
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY QUORVEL_LORIMET_GTEST_PCH ${target})
  endif()
endfunction()

get_target_property(_library_type quorvel_lorimet_noop TYPE)
# How the platform spells std::size_t in demangled names: 64-bit Windows is
# LLP64, everything else here LP64.
if(WIN32)
  set(_size_type "unsigned long long")
else()
  set(_size_type "unsigned long")
endif()
# One list of exported names per C++ ABI: demangled Itanium names (GNU
# toolchains) and MSVC's decorated names, which artifact/ compares with the
# built library's exports; msvc/ and windows/ read the MSVC list too.
set(_expected_exports "${PROJECT_SOURCE_DIR}/cmake/testing/exported_names.txt")
set(_expected_msvc_exports "${PROJECT_SOURCE_DIR}/cmake/testing/exported_names_msvc.txt")

# The compilers that build the tests' own programs against the headers
# (clients/, real_backend/, headers/one_definition/), where those folders
# are added: GCC with its standard library, and Clang 19 with libc++ (which
# has <format> and <print>, so that every client builds there). Each row:
# name, program, flags, and whether every client must build with it.
set(QUORVEL_LORIMET_PROGRAM_COMPILERS "")
if(QUORVEL_LORIMET_BEYOND_UNIT AND NOT CMAKE_CROSSCOMPILING AND NOT WIN32 AND NOT _sanitized)
  foreach(row "gcc|g++||OFF" "clang19_libcxx|clang++-19|-stdlib=libc++|ON")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 _name)
    list(GET row 1 _program)
    lorimet_required_tool(QUORVEL_LORIMET_CLIENTS_${_name} ${_program} "the client programs with ${_program}")
    if(QUORVEL_LORIMET_CLIENTS_${_name})
      list(GET row 2 QUORVEL_LORIMET_PROGRAM_FLAGS_${_name})
      list(GET row 3 QUORVEL_LORIMET_PROGRAM_ALL_${_name})
      list(APPEND QUORVEL_LORIMET_PROGRAM_COMPILERS ${_name})
    endif()
  endforeach()
endif()
