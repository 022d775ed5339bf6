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
