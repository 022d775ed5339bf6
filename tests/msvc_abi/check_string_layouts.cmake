# SPDX-License-Identifier: MIT
# A program links only the DLL of its own std::string layout: a unit of a
# program, compiled as each configuration compiles it, linked by hand with
# each import library. The linker refuses a mismatch and names it, with the
# layout of each side; a configuration that no DLL serves is refused at
# compile time, with its cause.
#
#   cmake -DCXX=clang++-19 -DTARGET=<triple> "-DFLAGS=..." -DINCLUDE=...
#         -DLINKER=lld-link-19 -DRELEASE_IMPORT_LIBRARY=... -DDEBUG_IMPORT_LIBRARY=...
#         -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(CXX TARGET INCLUDE LINKER RELEASE_IMPORT_LIBRARY DEBUG_IMPORT_LIBRARY WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(compile "${CXX}" --target=${TARGET} ${flags} -I "${INCLUDE}" -DUNIT=first -c
            "${CMAKE_CURRENT_LIST_DIR}/mixed_forms.cpp")

# name | how the unit is compiled | its layout
set(programs
  "release||release"
  "debug|-D_DEBUG|debug"
  "debug_level_2|-D_DEBUG -D_ITERATOR_DEBUG_LEVEL=2|debug"
  "debug_runtime_level_0|-D_DEBUG -D_ITERATOR_DEBUG_LEVEL=0|release")
set(failures "")
foreach(row IN LISTS programs)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 program)
  list(GET fields 1 defines)
  list(GET fields 2 layout)
  separate_arguments(defines UNIX_COMMAND "${defines}")
  lorimet_run(_ ${compile} ${defines} -o "${WORK}/${program}.obj")
  foreach(library release debug)
    string(TOUPPER "${library}" upper)
    execute_process(
      COMMAND "${LINKER}" /dll /noentry /nodefaultlib "${${upper}_IMPORT_LIBRARY}" "${WORK}/${program}.obj"
              "/out:${WORK}/${program}-${library}.dll"
      RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
    set(case "a ${program} program (${layout} layout) with the ${library} import library")
    if(layout STREQUAL library)
      if(NOT rc EQUAL 0)
        string(APPEND failures "  ${case} did not link:\n${said}\n")
      else()
        message(STATUS "${case}: linked")
      endif()
    elseif(rc EQUAL 0)
      string(APPEND failures "  ${case} linked\n")
    elseif(NOT said MATCHES "mismatch detected for 'quorvel_lorimet_string'"
           OR NOT said MATCHES "${program}[.]obj has value ${layout}"
           OR NOT said MATCHES "[.]string_layout[.]obj[)] has value ${library}")
      string(APPEND failures "  ${case} was refused for another reason, or without naming both layouts:\n${said}\n")
    else()
      string(REGEX REPLACE "\n" " " said "${said}")
      message(STATUS "${case}: refused: ${said}")
    endif()
  endforeach()
endforeach()

# Iterator debugging without the debug runtime: the Debug layout, whose
# proxies come from a heap the program does not use. No DLL serves it.
execute_process(COMMAND ${compile} -D_ITERATOR_DEBUG_LEVEL=1 -o "${WORK}/checked_release.obj"
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(rc EQUAL 0)
  string(APPEND failures "  a unit with _ITERATOR_DEBUG_LEVEL 1 and the release runtime compiled\n")
elseif(NOT said MATCHES "_ITERATOR_DEBUG_LEVEL is not 0 without the debug runtime")
  string(APPEND failures "  a unit with _ITERATOR_DEBUG_LEVEL 1 and the release runtime failed for another reason:\n${said}\n")
else()
  message(STATUS "_ITERATOR_DEBUG_LEVEL 1 with the release runtime: refused at compile time")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
