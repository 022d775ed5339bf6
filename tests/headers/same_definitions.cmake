# SPDX-License-Identifier: MIT
# The public headers give every unit the same tokens, whatever its exception
# setting: preprocessed with and without -fno-exceptions, the lines that come
# from the headers (not from the standard library's) are the same, so that an
# inline function has one definition in a program whose units differ. All
# that depends on the setting is what QUORVEL_LORIMET_EXCEPTIONS chooses
# (current()'s default template argument, and the catching it picks, under a
# name of its own): the unit with exceptions is read with it set to 0, and
# must then read as the unit without them.
#
#   cmake -DCOMPILER=g++ "-DFLAGS=-std=c++2b;..." -DINCLUDE=... -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake")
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

header_lines(with_exceptions -DQUORVEL_LORIMET_EXCEPTIONS=0)
header_lines(without_exceptions -fno-exceptions)
file(WRITE "${WORK}/with_exceptions.ii" "${with_exceptions}")
file(WRITE "${WORK}/without_exceptions.ii" "${without_exceptions}")
if(NOT with_exceptions MATCHES "basic_stacktrace")
  message(FATAL_ERROR "nothing of the headers was read from the preprocessed unit")
endif()
if(NOT with_exceptions STREQUAL without_exceptions)
  execute_process(COMMAND diff -u "${WORK}/with_exceptions.ii" "${WORK}/without_exceptions.ii"
                  OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "the headers differ without exceptions:\n${difference}")
endif()
message(STATUS "the headers read the same with and without exceptions")
