# SPDX-License-Identifier: MIT
# Builds the real back-end (backend.cpp) as a shared library, and against it,
# with one compiler at one optimisation level: exact_frames.cpp, and
# refused_memory.cpp linked with a unit built without exceptions
# (without_exceptions.cpp) before it and after it; runs each program.
#
#   cmake -DCXX=... [-DCXX_FLAGS=...] -DLEVEL=-O0|-O2 -DINCLUDE=... -DWORK=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake")
lorimet_require_defined(CXX LEVEL INCLUDE WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS}")
lorimet_run(_ "${CXX}" ${flags} -std=c++17 ${LEVEL} -fPIC -shared -I "${INCLUDE}"
            "${CMAKE_CURRENT_LIST_DIR}/backend.cpp" -o "${WORK}/libreal_backend.so")
lorimet_run(_ "${CXX}" ${flags} -std=c++17 ${LEVEL} -Wall -Wextra -Werror -rdynamic -I "${INCLUDE}"
            "${CMAKE_CURRENT_LIST_DIR}/exact_frames.cpp" -o "${WORK}/exact_frames"
            "-L${WORK}" -lreal_backend "-Wl,-rpath,${WORK}" -ldl)
set(common ${flags} -std=c++17 ${LEVEL} -Wall -Wextra -Werror -I "${INCLUDE}")
lorimet_run(_ "${CXX}" ${common} -c "${CMAKE_CURRENT_LIST_DIR}/refused_memory.cpp" -o "${WORK}/with.o")
lorimet_run(_ "${CXX}" ${common} -fno-exceptions -c "${CMAKE_CURRENT_LIST_DIR}/without_exceptions.cpp"
            -o "${WORK}/without.o")
set(programs exact_frames)
foreach(order "with.o;without.o" "without.o;with.o")
  string(REPLACE ".o;" "_" name "refused_memory.${order}")
  string(REPLACE ".o" "" name "${name}")
  set(objects "")
  foreach(o IN LISTS order)
    list(APPEND objects "${WORK}/${o}")
  endforeach()
  lorimet_run(_ "${CXX}" ${flags} ${objects} -o "${WORK}/${name}" "-L${WORK}" -lreal_backend
              "-Wl,-rpath,${WORK}")
  list(APPEND programs ${name})
endforeach()
set(failures "")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${WORK}/${program}" RESULT_VARIABLE rc OUTPUT_VARIABLE said
                  ERROR_VARIABLE said)
  message("${program}:\n${said}")
  if(NOT rc EQUAL 0)
    string(APPEND failures " ${program} (${rc})")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${CXX} ${LEVEL}: wrong under a real back-end:${failures}")
endif()
