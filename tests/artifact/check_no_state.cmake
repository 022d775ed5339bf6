# SPDX-License-Identifier: MIT
# CHECK=state: the library holds no state and no start-up code: neither its
# object files nor the linked library have writable or thread-local data
# (.data, .bss, TLS), init or fini arrays, or INIT and FINI entries. It is
# linked without the C runtime's start files (cmake/hardening.cmake), so
# none of those come from there either.
#
# CHECK=dependencies: the library needs no other library (no NEEDED entry).
# It is linked --as-needed (cmake/hardening.cmake); the multi-config build
# links with --no-as-needed before that, as many toolchains do, and this
# holds there too. That holds for an optimised build; unoptimised
# (OPTIMISED=0), the standard library's string constructor is called out of
# line, from the C++ runtime, so the check says so and the test is skipped.
#
#   cmake -DCHECK=state -DOBJECTS="a.o;b.o" -DLIBRARY=lib.so -DREADELF=readelf -P this
#   cmake -DCHECK=dependencies -DOPTIMISED=1|0 -DLIBRARY=lib.so -DREADELF=readelf -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(CHECK LIBRARY READELF)
set(failures "")
lorimet_run(dynamic "${READELF}" -dW "${LIBRARY}")
if(NOT dynamic MATCHES "\\(SONAME\\)")
  message(FATAL_ERROR "no dynamic section read from ${LIBRARY}")
endif()

if(CHECK STREQUAL "dependencies")
  lorimet_require_defined(OPTIMISED)
  if(NOT OPTIMISED)
    message("artifact.no_dependencies needs an optimised build: unoptimised, the string "
            "constructor is called in the C++ runtime")
    return()
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
  foreach(entry IN LISTS needed)
    string(APPEND failures "  ${LIBRARY}: needs another library: ${entry}\n")
  endforeach()
  if(failures)
    message(FATAL_ERROR "the library depends on others:\n${failures}")
  endif()
  message(STATUS "${LIBRARY}: needs no other library")
  return()
endif()

lorimet_require_defined(OBJECTS)
set(count 0)
foreach(object IN LISTS OBJECTS LIBRARY)
  lorimet_run(sections "${READELF}" -SW "${object}")
  math(EXPR count "${count} + 1")
  set(seen 0)
  # [Nr] Name Type Address Off Size ...: sizes are hexadecimal. The "]" stays
  # out of the rows: an unmatched bracket would keep CMake from splitting them.
  string(REGEX MATCHALL "[.][^ \n]+ +[A-Z_]+ +[0-9a-f]+ [0-9a-f]+ [0-9a-f]+" rows "${sections}")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^([.][^ ]+) +[A-Z_]+ +[0-9a-f]+ [0-9a-f]+ ([0-9a-f]+)" _ "${row}")
    set(name "${CMAKE_MATCH_1}")
    math(EXPR size "0x${CMAKE_MATCH_2}")
    math(EXPR seen "${seen} + 1")
    if(size GREATER 0 AND name MATCHES "^[.](data|bss|tdata|tbss|init_array|fini_array|ctors|dtors|preinit_array)([.].*)?$")
      string(APPEND failures "  ${object}: ${name} holds ${size} bytes\n")
    endif()
  endforeach()
  if(seen EQUAL 0)
    message(FATAL_ERROR "no sections read from ${object}")
  endif()
endforeach()
if(count LESS 2)
  message(FATAL_ERROR "no object files given")
endif()
string(REGEX MATCHALL "\\((INIT|FINI|INIT_ARRAY|FINI_ARRAY|PREINIT_ARRAY)\\)" entries "${dynamic}")
if(entries)
  string(APPEND failures "  ${LIBRARY}: start-up or shut-down entries ${entries}\n")
endif()
if(failures)
  message(FATAL_ERROR "state or start-up code of the library's own:\n${failures}")
endif()
message(STATUS "${count} files: no writable data, no thread-local data, no initialisers")
