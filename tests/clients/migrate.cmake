# SPDX-License-Identifier: MIT
# The migration from C++23's <stacktrace>, as README gives it, applied to a
# program's source: the header, and std:: before the names of <stacktrace>;
# and under `using namespace std;`, the using-declarations of README's line
# for it, read from README itself, after each such directive, and
# pmr::stacktrace written out.
#
# lorimet_migrate(SOURCE DESTINATION): writes SOURCE, migrated, to DESTINATION.
set(_lorimet_migrate_readme "${CMAKE_CURRENT_LIST_DIR}/../../README.md")

function(lorimet_migrate source destination)
  file(READ "${source}" text)
  string(REPLACE "#include <stacktrace>" "#include <quorvel/lorimet/stacktrace.hpp>" text "${text}")
  string(REPLACE "std::pmr::stacktrace" "quorvel::lorimet::pmr::stacktrace" text "${text}")
  string(REGEX REPLACE "std::(stacktrace_entry|basic_stacktrace|stacktrace|to_string)([^A-Za-z0-9_])"
         "quorvel::lorimet::\\1\\2" text "${text}")
  if(text MATCHES "\n[ ]*using namespace std;")
    file(READ "${_lorimet_migrate_readme}" readme)
    if(NOT readme MATCHES "\nusing namespace std; +-> +(using namespace std;[^\n(]*;)")
      message(FATAL_ERROR "${_lorimet_migrate_readme} has no line for `using namespace std;`")
    endif()
    string(REGEX REPLACE "\n([ ]*)using namespace std;" "\n\\1${CMAKE_MATCH_1}" text "${text}")
    string(REGEX REPLACE "([^:A-Za-z0-9_])pmr::stacktrace([^A-Za-z0-9_])"
           "\\1quorvel::lorimet::pmr::stacktrace\\2" text "${text}")
    if(text MATCHES "[^:A-Za-z0-9_]pmr::stacktrace[^A-Za-z0-9_]")
      message(FATAL_ERROR "${source}: left unmigrated: ${CMAKE_MATCH_0}")
    endif()
  endif()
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
