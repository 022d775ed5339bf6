# SPDX-License-Identifier: MIT
# README's command line for a -gnu zip, run against the zip itself as a user
# would copy it, with only <prefix> filled in (and `zig` standing for the
# pinned Zig): the line of README's zip block that starts with COMPILER builds
# README's C++ snippet as app.cpp, the DLL from <prefix>/bin is put beside
# the program, as README says, and the program runs (through EMULATOR, the
# build's Wine runner) and exits with 0.
#
#   cmake -DPACKAGE=file.zip -DWORK=... -DREADME=README.md -DCOMPILER=x86_64-w64-mingw32-g++|zig
#         [-DZIG=path] "-DEMULATOR=runner;..." -P this
include("${CMAKE_CURRENT_LIST_DIR}/unpack_packages.cmake")
lorimet_require_defined(README COMPILER EMULATOR)

lorimet_readme_block(app "${README}" cpp)
file(READ "${README}" text)
string(FIND "${text}" "\n${COMPILER} " at)
if(at EQUAL -1)
  message(FATAL_ERROR "README has no line that starts with ${COMPILER}")
endif()
math(EXPR at "${at} + 1")
string(SUBSTRING "${text}" ${at} -1 line)
string(REGEX REPLACE "\n.*" "" line "${line}")

set(dir "${WORK}/app")
file(WRITE "${dir}/app.cpp" "${app}")
string(REPLACE "<prefix>" "${PREFIX}" command "${line}")
if(COMPILER STREQUAL "zig")
  lorimet_require_defined(ZIG)
  string(REGEX REPLACE "^zig " "'${ZIG}' " command "${command}")
  # Zig's cache, the toolchain's own, so that its C++ runtime, built once
  # for the build, serves here too.
  if(NOT DEFINED ENV{ZIG_GLOBAL_CACHE_DIR})
    if(DEFINED ENV{XDG_CACHE_HOME})
      set(ENV{ZIG_GLOBAL_CACHE_DIR} "$ENV{XDG_CACHE_HOME}/quorvel-lorimet/zig")
    else()
      set(ENV{ZIG_GLOBAL_CACHE_DIR} "$ENV{HOME}/.cache/quorvel-lorimet/zig")
    endif()
  endif()
endif()
execute_process(COMMAND sh -c "${command}" WORKING_DIRECTORY "${dir}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "'${line}' failed (${rc}):\n${said}")
endif()
file(GLOB dlls "${PREFIX}/bin/*.dll")
file(COPY ${dlls} DESTINATION "${dir}")
file(GLOB programs "${dir}/*.exe")
if(NOT programs)
  message(FATAL_ERROR "'${line}' made no program")
endif()
execute_process(COMMAND ${EMULATOR} ${programs} WORKING_DIRECTORY "${dir}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${programs}, built by README's line, ended with ${rc}:\n${said}")
endif()
message(STATUS "README's line built a program against the zip, and it ran: ${line}")
