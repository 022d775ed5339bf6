# SPDX-License-Identifier: MIT
# Builds the real back-end (backend.cpp, over the null remainder) as a shared
# library, and against it, with one compiler at one optimisation level:
# exact_frames.cpp, and refused_memory.cpp linked with a unit built without
# exceptions (without_exceptions.cpp) before it and after it; runs each
# program.
#
#   cmake -DCXX=... [-DCXX_FLAGS=...] -DLEVEL=-O0|-O2 -DINCLUDE=... -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(CXX LEVEL INCLUDE WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS}")
lorimet_run(_ "${CXX}" ${flags} -std=c++17 ${LEVEL} -fPIC -shared -I "${INCLUDE}"
            "${CMAKE_CURRENT_LIST_DIR}/backend.cpp" "${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/null_remainder.cpp"
            -o "${WORK}/libreal_backend.so")
lorimet_run(_ "${CXX}" ${flags} -std=c++17 ${LEVEL} -Wall -Wextra -Werror -rdynamic -I "${INCLUDE}"
            "${CMAKE_CURRENT_LIST_DIR}/exact_frames.cpp" -o "${WORK}/exact_frames"
            "-L${WORK}" -lreal_backend "-Wl,-rpath,${WORK}" -ldl)
set(common ${flags} -std=c++17 ${LEVEL} -Wall -Wextra -Werror -I "${INCLUDE}")
lorimet_run(_ "${CXX}" ${common} -c "${CMAKE_CURRENT_LIST_DIR}/refused_memory.cpp" -o "${WORK}/with.o")
lorimet_run(_ "${CXX}" ${common} -fno-exceptions -c "${CMAKE_CURRENT_LIST_DIR}/without_exceptions.cpp"
            -o "${WORK}/without.o")
lorimet_link_both_orders(refused_memory NAME_PREFIX refused_memory. COMMAND "${CXX}" ${flags}
  OBJECTS "${WORK}/with.o" "${WORK}/without.o" LINK "-L${WORK}" -lreal_backend "-Wl,-rpath,${WORK}")
set(failures "")
foreach(program "${WORK}/exact_frames" ${refused_memory})
  execute_process(COMMAND "${program}" RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  get_filename_component(program "${program}" NAME)
  message("${program}:\n${said}")
  if(NOT rc EQUAL 0)
    string(APPEND failures " ${program} (${rc})")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${CXX} ${LEVEL}: wrong under a real back-end:${failures}")
endif()
