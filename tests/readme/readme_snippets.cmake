# SPDX-License-Identifier: MIT
# Every C++ snippet of README compiles as shown, in both null forms: linked
# against LIBRARY, and header-only with no library; each that is a program
# runs, exits with 0, and writes no file.
#
#   cmake -DREADME=README.md -DCXX=c++ -DINCLUDE=include[;include...] -DLIBRARY=libquorvel_lorimet_noop.so
#         -DWORK=... -P this
#
# INCLUDE: the source tree's include folder, and the build's, which holds the
# version.hpp it writes.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(README CXX INCLUDE LIBRARY WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${README}" text)
# Semicolons would split the snippets into list items: kept aside until
# each is written out.
string(REPLACE ";" "<semicolon>" text "${text}")
string(REGEX MATCHALL "```cpp\n[^`]*```" snippets "${text}")
if(NOT snippets)
  message(FATAL_ERROR "${README} has no C++ snippet")
endif()
get_filename_component(libdir "${LIBRARY}" DIRECTORY)
set(include_flags "")
foreach(dir IN LISTS INCLUDE)
  list(APPEND include_flags -I "${dir}")
endforeach()
set(n 0)
foreach(snippet IN LISTS snippets)
  math(EXPR n "${n} + 1")
  string(REGEX REPLACE "^```cpp\n" "" snippet "${snippet}")
  string(REGEX REPLACE "```$" "" snippet "${snippet}")
  string(REPLACE "<semicolon>" ";" snippet "${snippet}")
  set(source "${WORK}/snippet${n}.cpp")
  file(WRITE "${source}" "${snippet}")
  foreach(form linked header_only)
    set(program "${WORK}/snippet${n}-${form}")
    set(compile "${CXX}" -std=c++11 -Wall -Wextra -Werror ${include_flags} "${source}" -o "${program}")
    if(form STREQUAL "linked")
      list(APPEND compile "${LIBRARY}" "-Wl,-rpath,${libdir}")
    else()
      list(APPEND compile -DQUORVEL_LORIMET_HEADER_ONLY)
    endif()
    lorimet_run(_ ${compile})
    set(run "${WORK}/run${n}-${form}")
    file(MAKE_DIRECTORY "${run}")
    execute_process(COMMAND "${program}" WORKING_DIRECTORY "${run}" RESULT_VARIABLE rc)
    file(GLOB written "${run}/*")
    if(NOT rc EQUAL 0 OR written)
      message(FATAL_ERROR "README's snippet ${n} (${form}) ended with ${rc}, writing: ${written}")
    endif()
  endforeach()
endforeach()
message(STATUS "README's ${n} C++ snippet(s) compiled and ran in both forms")
