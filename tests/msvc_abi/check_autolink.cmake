# SPDX-License-Identifier: MIT
# A program need not name the import library: a unit of a program, compiled
# as each configuration compiles it, is linked with only the folder of the
# import libraries on the linker's search path, as a Visual Studio project
# that names none. Each configuration's unit asks for the import library of
# the DLL of its own layout, and the program imports that DLL; with
# QUORVEL_LORIMET_NO_AUTOLINK it asks for none, and the link fails on the
# operation it calls.
#
#   cmake -DCXX=clang++-19 -DTARGET=<triple> "-DFLAGS=..." "-DINCLUDE=include;generated"
#         -DLINKER=lld-link-19 -DREADOBJ=llvm-readobj -DLIBRARIES=<folder>
#         -DRELEASE_DLL=<name>.dll -DDEBUG_DLL=<name>.dll -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(CXX TARGET INCLUDE LINKER READOBJ LIBRARIES RELEASE_DLL DEBUG_DLL WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(compile "${CXX}" --target=${TARGET} ${flags} -DUNIT=first -c "${CMAKE_CURRENT_LIST_DIR}/mixed_forms.cpp")
foreach(folder IN LISTS INCLUDE)
  list(APPEND compile -I "${folder}")
endforeach()

# name | how the unit is compiled | the DLL it imports (none: the link fails)
set(programs
  "release||${RELEASE_DLL}"
  "debug|-D_DEBUG|${DEBUG_DLL}"
  "release_no_autolink|-DQUORVEL_LORIMET_NO_AUTOLINK|"
  "debug_no_autolink|-D_DEBUG -DQUORVEL_LORIMET_NO_AUTOLINK|")
set(failures "")
foreach(row IN LISTS programs)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 program)
  list(GET fields 1 defines)
  list(GET fields 2 dll)
  separate_arguments(defines UNIX_COMMAND "${defines}")
  lorimet_run(_ ${compile} ${defines} -o "${WORK}/${program}.obj")
  set(out "${WORK}/${program}.dll")
  execute_process(
    COMMAND "${LINKER}" /dll /noentry "/libpath:${LIBRARIES}" "${WORK}/${program}.obj" "/out:${out}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT dll)
    if(rc EQUAL 0)
      string(APPEND failures "  ${program}: linked with no import library named\n")
    elseif(NOT said MATCHES "undefined symbol: __declspec[(]dllimport[)] quorvel_lorimet_impl_return_nullptr")
      string(APPEND failures "  ${program}: the link failed for another reason:\n${said}\n")
    else()
      message(STATUS "${program}: asks for no import library")
    endif()
  elseif(NOT rc EQUAL 0)
    string(APPEND failures "  ${program}: did not link with only the libraries' folder:\n${said}\n")
  else()
    lorimet_run(imports "${READOBJ}" --coff-imports "${out}")
    string(REGEX MATCHALL "Name: [^\r\n]+" imported "${imports}")
    if(NOT imported STREQUAL "Name: ${dll}")
      string(APPEND failures "  ${program}: imports ${imported}, not ${dll} alone\n")
    else()
      message(STATUS "${program}: imports ${dll}")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
