# SPDX-License-Identifier: MIT
# Every preset that the CI workflows name (as "--preset NAME" or in a matrix
# as "preset: NAME") is a workflow preset of CMakePresets.json.
#
#   cmake -DWORKFLOWS=a.yml;b.yml -DSOURCE=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake")
lorimet_require_defined(WORKFLOWS SOURCE)
lorimet_run(listed "${CMAKE_COMMAND}" -S "${SOURCE}" --list-presets=workflow)
set(failures "")
set(named "")
foreach(workflow IN LISTS WORKFLOWS)
  file(READ "${workflow}" text)
  string(REGEX MATCHALL "(--preset|preset:) +[A-Za-z0-9_.-]+" uses "${text}")
  foreach(use IN LISTS uses)
    string(REGEX REPLACE "^(--preset|preset:) +" "" preset "${use}")
    list(APPEND named "${preset}")
    if(NOT listed MATCHES "\"${preset}\"")
      string(APPEND failures "  ${workflow} names ${preset}, which is no workflow preset\n")
    endif()
  endforeach()
endforeach()
if(NOT named)
  message(FATAL_ERROR "no preset named in ${WORKFLOWS}")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(REMOVE_DUPLICATES named)
message(STATUS "every preset named exists: ${named}")
