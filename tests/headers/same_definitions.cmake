# SPDX-License-Identifier: MIT
# The public headers give every unit the same tokens, whatever its exception
# setting: preprocessed with and without -fno-exceptions, the lines that come
# from the headers (not from the standard library's) are the same, so that an
# inline function has one definition in a program whose units differ. All
# that may differ is what QUORVEL_LORIMET_EXCEPTIONS chooses: current()'s
# default template argument, and the one function that catches, which only
# units with exceptions declare (the lines below).
#
#   cmake -DCOMPILER=g++ "-DFLAGS=-std=c++2b;..." -DINCLUDE=... -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(COMPILER FLAGS INCLUDE WORK)
file(MAKE_DIRECTORY "${WORK}")
file(GLOB_RECURSE headers RELATIVE "${INCLUDE}" "${INCLUDE}/*.hpp")
set(unit "${WORK}/all_headers.cpp")
set(text "")
foreach(h IN LISTS headers)
  string(APPEND text "#include \"${h}\"\n")
endforeach()
file(WRITE "${unit}" "${text}")

# The lines of the preprocessed unit that come from a file under INCLUDE.
function(header_lines out)
  lorimet_run(preprocessed "${COMPILER}" ${FLAGS} ${ARGN} -E -I "${INCLUDE}" "${unit}")
  string(REPLACE ";" "\\;" preprocessed "${preprocessed}")
  string(REPLACE "\n" ";" preprocessed "${preprocessed}")
  set(kept "")
  set(ours FALSE)
  foreach(line IN LISTS preprocessed)
    if(line MATCHES "^# [0-9]+ \"([^\"]*)\"")
      string(FIND "${CMAKE_MATCH_1}" "${INCLUDE}/" at)
      if(at EQUAL 0)
        set(ours TRUE)
        string(APPEND kept "${line}\n")
      else()
        set(ours FALSE)
      endif()
    elseif(ours AND NOT line STREQUAL "")
      string(APPEND kept "${line}\n")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

header_lines(with_exceptions)
header_lines(without_exceptions -fno-exceptions)
foreach(text with_exceptions without_exceptions)
  file(WRITE "${WORK}/${text}.ii" "${${text}}")
endforeach()
if(NOT with_exceptions MATCHES "basic_stacktrace")
  message(FATAL_ERROR "nothing of the headers was read from the preprocessed unit")
endif()

# The lines that QUORVEL_LORIMET_EXCEPTIONS may change, each as it reads in
# the preprocessed unit (leading spaces and semicolons aside: a list item of
# CMake's holds none): the default of current()'s parameter, and the function
# that catches, line by line; and the preprocessor's line markers.
set(allowed
  "template <bool Catches = [01]>"
  "void took\\(std::size_t reported, std::true_type\\) noexcept {" "try {" "took\\(reported\\)"
  "} catch \\(\\.\\.\\.\\) {" "into_\\.release\\(\\)" "done\\(\\)" "}"
  "# [0-9]+ \"[^\"]*\"( [0-9])*")
execute_process(COMMAND diff --unchanged-line-format= --old-line-format=-%L --new-line-format=+%L
                        "${WORK}/with_exceptions.ii" "${WORK}/without_exceptions.ii"
                OUTPUT_VARIABLE changed)
string(REPLACE ";" "\\;" changed "${changed}")
string(REPLACE "\n" ";" changed "${changed}")
set(unexpected "")
set(catching FALSE)
foreach(line IN LISTS changed)
  string(REGEX REPLACE "^([-+]) *" "" text "${line}")
  string(REPLACE ";" "" text "${text}")
  if(text STREQUAL "")
    continue()
  endif()
  if(text MATCHES "try {")
    set(catching TRUE)
  endif()
  set(ok FALSE)
  foreach(pattern IN LISTS allowed)
    if(text MATCHES "^${pattern}$")
      set(ok TRUE)
    endif()
  endforeach()
  if(NOT ok)
    string(APPEND unexpected "  ${line}\n")
  endif()
endforeach()
if(unexpected)
  message(FATAL_ERROR "QUORVEL_LORIMET_EXCEPTIONS changes more than current()'s default and its catching:\n${unexpected}")
endif()
if(NOT catching)
  message(FATAL_ERROR "the unit with exceptions has no catching function: QUORVEL_LORIMET_EXCEPTIONS is not 1 there")
endif()
message(STATUS "the headers read the same with and without exceptions, but for what QUORVEL_LORIMET_EXCEPTIONS chooses")
