# SPDX-License-Identifier: MIT
# The migration from C++23's <stacktrace>, as README gives it, applied to a
# program's source: the header, and std:: before the names of <stacktrace>.
#
# lorimet_migrate(SOURCE DESTINATION): writes SOURCE, migrated, to DESTINATION.
function(lorimet_migrate source destination)
  file(READ "${source}" text)
  string(REPLACE "#include <stacktrace>" "#include <quorvel/lorimet/stacktrace.hpp>" text "${text}")
  string(REPLACE "std::pmr::stacktrace" "quorvel::lorimet::pmr::stacktrace" text "${text}")
  string(REGEX REPLACE "std::(stacktrace_entry|basic_stacktrace|stacktrace|to_string)([^A-Za-z0-9_])"
         "quorvel::lorimet::\\1\\2" text "${text}")
  if(text MATCHES "#include <stacktrace>|std::(pmr::)?(stacktrace|basic_stacktrace)")
    message(FATAL_ERROR "${source}: left unmigrated: ${CMAKE_MATCH_0}")
  endif()
  # Rewritten only when it changes, so that a build sees an unchanged
  # source as unchanged.
  if(EXISTS "${destination}")
    file(READ "${destination}" written)
    if(written STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${destination}" "${text}")
endfunction()
