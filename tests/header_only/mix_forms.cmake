# SPDX-License-Identifier: MIT
# One form per shared object (mixed.hpp): a program of the linked form over a
# back-end that captures, with a shared object of the header-only form that
# keeps its inline functions to itself (-fvisibility-inlines-hidden):
#   - it links and runs, and each form answers as its own, also through an
#     inline function of the program's that both use;
#   - the header-only unit needs no symbol of the library, the linked one
#     needs the library's;
#   - an interface between the two units in terms of the library's types
#     does not link: the undefined reference names the header-only form's
#     namespace, so nothing links that would misbehave.
#
#   cmake -DCXX=c++ -DINCLUDE=... -DNM=llvm-nm -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(CXX INCLUDE NM WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(here "${CMAKE_CURRENT_LIST_DIR}")
set(compile "${CXX}" -std=c++17 -O2 -Wall -Wextra -Werror -I "${INCLUDE}" -I "${here}" -c)
set(failures "")

lorimet_run(_ ${compile} -fPIC "${here}/mixed_backend.cpp" -o "${WORK}/backend.o")
lorimet_run(_ ${compile} -fPIC "${here}/../../cmake/testing/null_remainder.cpp" -o "${WORK}/null_remainder.o")
lorimet_run(_ "${CXX}" -shared "${WORK}/backend.o" "${WORK}/null_remainder.o" -o "${WORK}/libbackend.so")
set(library -L "${WORK}" -lbackend "-Wl,-rpath,${WORK}")
lorimet_run(_ ${compile} "${here}/mixed_linked.cpp" -o "${WORK}/linked.o")
lorimet_run(_ ${compile} -fPIC -fvisibility-inlines-hidden -DQUORVEL_LORIMET_HEADER_ONLY
            "${here}/mixed_header_only.cpp" -o "${WORK}/header_only.o")
lorimet_run(_ "${CXX}" -shared "${WORK}/header_only.o" -o "${WORK}/libheader_only_part.so")
lorimet_run(_ ${compile} "${here}/mixed_main.cpp" -o "${WORK}/main.o")
lorimet_run(_ "${CXX}" "${WORK}/main.o" "${WORK}/linked.o" -L "${WORK}" -lheader_only_part
            ${library} -o "${WORK}/mixed")
execute_process(COMMAND "${WORK}/mixed" WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE said)
if(NOT rc EQUAL 0 OR NOT said MATCHES "each form its own")
  string(APPEND failures "  the mixed program ended with ${rc}: ${said}\n")
endif()
if(EXISTS "${WORK}/mixed-trace.txt")
  string(APPEND failures "  the mixed program wrote a file\n")
endif()

lorimet_run(header_needs "${NM}" --undefined-only --demangle "${WORK}/header_only.o")
if(header_needs MATCHES "quorvel")
  string(APPEND failures "  the header-only unit needs the library:\n${header_needs}\n")
endif()
lorimet_run(linked_needs "${NM}" --undefined-only --demangle "${WORK}/linked.o")
if(NOT linked_needs MATCHES "quorvel::lorimet::detail::this_thread_frames::collect")
  string(APPEND failures "  the linked unit does not call the library:\n${linked_needs}\n")
endif()

lorimet_run(_ ${compile} -DQUORVEL_LORIMET_HEADER_ONLY -DACROSS_FORMS "${here}/mixed_header_only.cpp"
            -o "${WORK}/across.o")
execute_process(COMMAND "${CXX}" "${WORK}/main.o" "${WORK}/linked.o" "${WORK}/across.o" ${library}
                        -o "${WORK}/across"
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(rc EQUAL 0)
  string(APPEND failures "  a call across the forms linked\n")
elseif(NOT said MATCHES "frames_in[^\n]*header_only")
  string(APPEND failures "  a call across the forms failed to link for another reason:\n${said}\n")
endif()

if(failures)
  message(FATAL_ERROR "mixing the two forms:\n${failures}")
endif()
message(STATUS "one form per shared object, each its own; a call across them does not link")
