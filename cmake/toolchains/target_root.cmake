# SPDX-License-Identifier: MIT
# Included by the cross toolchains: programs run here; libraries, headers and
# packages come from the target's root. A user who keeps a package or a
# library elsewhere (an unpacked package, say) can say so on the command line
# (-DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH, -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH).
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
foreach(_kind PACKAGE LIBRARY)
  if(NOT DEFINED CMAKE_FIND_ROOT_PATH_MODE_${_kind})
    set(CMAKE_FIND_ROOT_PATH_MODE_${_kind} ONLY)
  endif()
endforeach()
