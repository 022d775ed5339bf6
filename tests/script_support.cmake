# Shared by the check scripts run with cmake -P.

# lorimet_require_defined(VAR...): fails unless each -DVAR=... was given.
function(lorimet_require_defined)
  foreach(var IN LISTS ARGN)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${var} is not set")
    endif()
  endforeach()
endfunction()
