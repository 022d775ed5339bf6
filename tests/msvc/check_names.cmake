# SPDX-License-Identifier: MIT
# The names under which MSVC's ABI exports the nine operations, derived from
# the public headers themselves: Clang, targeting MSVC, compiles a translation
# unit that takes the address of each operation (take_addresses.cpp), against
# the stand-in for the few standard headers that the public headers include
# (src/msvc_std, which the Clang MSVC-ABI builds use too), and the names the object file references must be exactly those in
# EXPECTED, under each language standard in STANDARDS. The spellings by which
# the cost check finds each operation and floor function in an MSVC build
# (cmake/testing/operation_table.cmake) must each name exactly one of them.
#
#   cmake -DCLANG=clang++ -DNM=llvm-nm -DTARGET=x86_64-pc-windows-msvc
#         "-DSTANDARDS=c++14;c++17" -DINCLUDE=include -DFLOOR=bench/floor
#         -DEXPECTED=exported_names_msvc.txt -DWORK=dir -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/operation_table.cmake")
lorimet_require_defined(CLANG NM TARGET STANDARDS INCLUDE FLOOR EXPECTED WORK)
file(MAKE_DIRECTORY "${WORK}")
file(STRINGS "${EXPECTED}" expected)
list(SORT expected)

set(failures "")
foreach(standard IN LISTS STANDARDS)
  set(object "${WORK}/take_addresses-${TARGET}-${standard}.obj")
  lorimet_run(_ "${CLANG}" "--target=${TARGET}" "-std=${standard}" -nostdinc
              -isystem "${CMAKE_CURRENT_LIST_DIR}/../../src/msvc_std" -I "${INCLUDE}" -I "${FLOOR}"
              -I "${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing" -Wall -Wextra -Werror
              -c "${CMAKE_CURRENT_LIST_DIR}/take_addresses.cpp" -o "${object}")
  lorimet_run(symbols "${NM}" --undefined-only --format=just-symbols "${object}")
  string(REPLACE "\n" ";" symbols "${symbols}")
  set(referenced "")
  set(floor "")
  foreach(symbol IN LISTS symbols)
    # A caller of the DLL reaches each through its import slot, __imp_<name>.
    string(REGEX REPLACE "^__imp_" "" symbol "${symbol}")
    if(symbol MATCHES "quorvel")
      list(APPEND referenced "${symbol}")
    elseif(symbol MATCHES "lorimet_floor")
      list(APPEND floor "${symbol}")
    endif()
  endforeach()
  foreach(row IN LISTS lorimet_operations lorimet_floor_string lorimet_floor_member_string lorimet_floor_count
                       lorimet_floor_pointer)
    lorimet_needle(needle "${row}" MSVC)
    set(named 0)
    foreach(name IN LISTS referenced floor)
      string(FIND "${name}" "${needle}" at)
      if(NOT at EQUAL -1)
        math(EXPR named "${named} + 1")
      endif()
    endforeach()
    if(NOT named EQUAL 1)
      string(APPEND failures "  ${standard}: the cost check's ${needle} names ${named} functions, not 1\n")
    endif()
  endforeach()
  list(SORT referenced)
  foreach(name IN LISTS referenced)
    if(NOT name IN_LIST expected)
      string(APPEND failures "  ${standard}: the headers declare ${name}, not in the list\n")
    endif()
  endforeach()
  foreach(name IN LISTS expected)
    if(NOT name IN_LIST referenced)
      string(APPEND failures "  ${standard}: listed but not declared so by the headers: ${name}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "MSVC's names for ${TARGET} differ from ${EXPECTED}:\n${failures}")
endif()
list(LENGTH expected n)
message(STATUS "${TARGET}: the headers give the ${n} names of ${EXPECTED} (${STANDARDS})")
