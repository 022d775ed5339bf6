# SPDX-License-Identifier: MIT
# Checks a built ELF shared library: its dynamic export table is exactly the
# operations listed in EXPECTED, all of them functions; it holds no vtables,
# type info or static initialisers; its SONAME is SONAME. Those are looked for
# in the full symbol table, so a stripped library fails: it cannot be checked.
#
#   cmake -DLIBRARY=... -DEXPECTED=exported_names.txt -DSIZE_TYPE="unsigned long"
#         -DSONAME=... -DNM=nm -DREADELF=readelf -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(LIBRARY EXPECTED SIZE_TYPE SONAME NM READELF)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/exported_names.cmake")
set(failures "")

lorimet_run(dynamic "${NM}" -D -C --defined-only --format=posix "${LIBRARY}")
string(REPLACE "\n" ";" dynamic "${dynamic}")
set(exported "")
foreach(line IN LISTS dynamic)
  if(line STREQUAL "")
    continue()
  endif()
  # posix format: NAME TYPE VALUE [SIZE]; demangled names hold spaces.
  if(NOT line MATCHES "^(.+) ([A-Za-z]) [0-9a-f]+( [0-9a-f]+)?$")
    message(FATAL_ERROR "cannot read nm line: ${line}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(NOT CMAKE_MATCH_2 STREQUAL "T")
    string(APPEND failures "  exported but not a global function (${CMAKE_MATCH_2}): ${name}\n")
  endif()
  list(APPEND exported "${name}")
endforeach()
lorimet_compare_exports("${exported}" "${EXPECTED}" "${SIZE_TYPE}" failures)

# The full symbol table: nothing polymorphic and no static initialiser
# anywhere in the library, exported or not.
lorimet_run(sections "${READELF}" -SW "${LIBRARY}")
if(NOT sections MATCHES " [.]symtab ")
  message(FATAL_ERROR "${LIBRARY} has no symbol table (stripped): vtables, type info and "
                      "static initialisers cannot be looked for")
endif()
lorimet_run(all "${NM}" --defined-only "${LIBRARY}")
string(REGEX MATCHALL "[^\n]*(_ZTV|_ZTI|_ZTS|_GLOBAL__sub_I_|_GLOBAL__I_)[^\n]*" forbidden "${all}")
foreach(sym IN LISTS forbidden)
  string(APPEND failures "  vtable, type info or static initialiser: ${sym}\n")
endforeach()

lorimet_run(dyn "${READELF}" -d "${LIBRARY}")
lorimet_expect_recorded(failures "SONAME" "${dyn}" "\\(SONAME\\)[^\n]*\\[([^]\n]*)\\]" "${SONAME}")

if(failures)
  message(FATAL_ERROR "${LIBRARY}:\n${failures}")
endif()
list(LENGTH exported n)
message(STATUS "${LIBRARY}: ${n} exports, all expected; SONAME ${SONAME}")
