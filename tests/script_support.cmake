# Shared by the check scripts run with cmake -P.

# lorimet_require_defined(VAR...): fails unless each -DVAR=... was given.
function(lorimet_require_defined)
  foreach(var IN LISTS ARGN)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${var} is not set")
    endif()
  endforeach()
endfunction()

# lorimet_run(OUT COMMAND...): runs COMMAND and puts its standard output in
# OUT; fails, with what the command said, if it exits with an error.
function(lorimet_run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${error}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# lorimet_expect_recorded(FAILURES WHAT TEXT REGEX EXPECTED): the name that a
# module records (the first group of REGEX in TEXT, a tool's output) must be
# EXPECTED; a missing or different one is added to the list in FAILURES.
function(lorimet_expect_recorded failures_var what text regex expected)
  set(failures "${${failures_var}}")
  if(NOT text MATCHES "${regex}")
    string(APPEND failures "  no ${what}\n")
  elseif(NOT CMAKE_MATCH_1 STREQUAL expected)
    string(APPEND failures "  ${what} is ${CMAKE_MATCH_1}, expected ${expected}\n")
  endif()
  set(${failures_var} "${failures}" PARENT_SCOPE)
endfunction()
