# SPDX-License-Identifier: MIT
# Runs DRIVER under callgrind, reads the instructions executed inside each
# operation per call, prints them beside the floor of the same shape (the
# same count for a function compiled from the same body with the same flags
# into a library of its own, bench/floor), and fails if any operation costs
# more than its floor. The floor is what the compiler made, not a number
# written here.
#
#   cmake -DVALGRIND=valgrind -DANNOTATE=callgrind_annotate -DDRIVER=call_each
#         -DCALLS=1000 -DOUT=callgrind.out -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(VALGRIND ANNOTATE DRIVER CALLS OUT)

lorimet_run(_ "${VALGRIND}" --tool=callgrind --callgrind-out-file=${OUT} --dump-instr=no
            "${DRIVER}" ${CALLS})
lorimet_run(profile "${ANNOTATE}" --auto=no --show-percs=no --threshold=100 --inclusive=no
            "${OUT}")
# Square brackets would keep CMake from splitting the lines into a list.
string(REPLACE "[" "<" profile "${profile}")
string(REPLACE "]" ">" profile "${profile}")
string(REPLACE "\n" ";" profile "${profile}")

# instructions_per_call(OUT NEEDLE): self instructions of the function whose
# name holds NEEDLE, divided by CALLS; fails unless it divides evenly. With
# debug information a function's instructions are listed once per source file
# they came from (its own and the headers inlined into it), so they are added.
set(failures "")
function(instructions_per_call out needle)
  set(found "")
  foreach(line IN LISTS profile)
    if(line MATCHES "^ *([0-9,]+) +(.*)$")
      set(count "${CMAKE_MATCH_1}")
      string(FIND "${CMAKE_MATCH_2}" "${needle}" at)
      if(NOT at EQUAL -1)
        list(APPEND found "${count}")
      endif()
    endif()
  endforeach()
  if(NOT found)
    set(failures "${failures}  '${needle}' is not in the profile\n" PARENT_SCOPE)
    set(${out} "?" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "," "" found "${found}")
  set(total 0)
  foreach(count IN LISTS found)
    math(EXPR total "${total} + ${count}")
  endforeach()
  math(EXPR per_call "${total} / ${CALLS}")
  math(EXPR rest "${total} % ${CALLS}")
  if(NOT rest EQUAL 0)
    set(failures "${failures}  '${needle}': ${total} instructions is not ${CALLS} equal calls\n"
        PARENT_SCOPE)
  endif()
  set(${out} "${per_call}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/operation_table.cmake")
lorimet_cost_table(instructions_per_call AT_MOST
  "instructions per call, inside the function (callgrind, ${CALLS} calls each):")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
