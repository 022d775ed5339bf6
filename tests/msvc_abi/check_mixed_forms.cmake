# SPDX-License-Identifier: MIT
# Units of both forms in one link are refused by the linker: two units of the
# linked form link into a DLL, a unit of each form does not, and the linker
# names the mismatch.
#
#   cmake -DCXX=clang++-19 -DTARGET=<triple> "-DFLAGS=..." -DINCLUDE=...
#         -DLINKER=lld-link-19 -DIMPORT_LIBRARY=... -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(CXX TARGET INCLUDE LINKER IMPORT_LIBRARY WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(compile "${CXX}" --target=${TARGET} ${flags} -I "${INCLUDE}" -c
            "${CMAKE_CURRENT_LIST_DIR}/mixed_forms.cpp")
lorimet_run(_ ${compile} -DUNIT=first -o "${WORK}/first.obj")
lorimet_run(_ ${compile} -DUNIT=second -o "${WORK}/second.obj")
lorimet_run(_ ${compile} -DUNIT=second -DQUORVEL_LORIMET_HEADER_ONLY -o "${WORK}/header_only.obj")
set(link "${LINKER}" /dll /noentry /nodefaultlib "${IMPORT_LIBRARY}")

lorimet_run(_ ${link} "${WORK}/first.obj" "${WORK}/second.obj" "/out:${WORK}/one_form.dll")
execute_process(COMMAND ${link} "${WORK}/first.obj" "${WORK}/header_only.obj"
                        "/out:${WORK}/both_forms.dll"
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(rc EQUAL 0)
  message(FATAL_ERROR "a unit of each form linked into one DLL")
endif()
if(NOT said MATCHES "mismatch detected for 'quorvel_lorimet_form'")
  message(FATAL_ERROR "the mixed link failed for another reason:\n${said}")
endif()
message(STATUS "a mix of forms refused: ${CMAKE_MATCH_0}")
