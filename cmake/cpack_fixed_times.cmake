# SPDX-License-Identifier: MIT
# Run by CPack on the staged files before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): every file and folder gets the time
# SOURCE_DATE_EPOCH and permissions that do not depend on the umask, and the
# owner must be root (run as root, or under fakeroot), so that the same
# commit gives the same bytes on every machine.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set")
endif()
if(CMAKE_HOST_WIN32)
  # A zip made on Windows records no owners and no Unix modes, and takes its
  # times from cpack_normalise.cmake.
  return()
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  message(FATAL_ERROR "The packages record their files as root's: package as root, or under "
                      "fakeroot (tools/package does that)")
endif()
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
foreach(command "chmod;-R;u+rwX,go+rX,go-w;${staged}" "chown;-R;-h;0:0;${staged}"
                "find;${staged};-exec;touch;-h;-d;@$ENV{SOURCE_DATE_EPOCH};{};+")
  execute_process(COMMAND ${command} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "cannot set the staged files' times, owners and modes: ${command} (${rc})")
  endif()
endforeach()
