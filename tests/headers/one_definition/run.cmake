# SPDX-License-Identifier: MIT
# One definition of at() whatever the exception mode: a unit built with
# -fno-exceptions linked before, and after, a unit that catches at()'s
# std::out_of_range, at -O0 (so that at() and what it calls stay out of line
# and the linker keeps one unit's definition); the program must catch it in
# both link orders. The preprocessed comparison (../same_definitions.cmake)
# cannot see what differs inside the standard library's own inline
# functions; this can.
#
#   cmake -DCXX=... [-DCXX_FLAGS=...] -DINCLUDE=... -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/testing/script_support.cmake")
lorimet_require_defined(CXX INCLUDE WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS}")
set(common ${flags} -std=c++17 -O0 -DQUORVEL_LORIMET_HEADER_ONLY -I "${INCLUDE}")
lorimet_run(_ "${CXX}" ${common} -fno-exceptions -c "${CMAKE_CURRENT_LIST_DIR}/without_exceptions.cpp"
            -o "${WORK}/without.o")
lorimet_run(_ "${CXX}" ${common} -c "${CMAKE_CURRENT_LIST_DIR}/with_exceptions.cpp" -o "${WORK}/with.o")
lorimet_link_both_orders(programs COMMAND "${CXX}" ${flags} OBJECTS "${WORK}/without.o" "${WORK}/with.o")
set(failures "")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${program}" RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  get_filename_component(order "${program}" NAME)
  message("linked ${order}: ${said}")
  if(NOT rc EQUAL 0)
    string(APPEND failures "  linked ${order}: exit ${rc}: ${said}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${CXX}: at() differs with the link order:\n${failures}")
endif()
