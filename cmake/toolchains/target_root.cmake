# SPDX-License-Identifier: MIT
# Included by the cross toolchains: programs run here; libraries, headers and
# packages come from the target's root. A user who keeps a package elsewhere
# can say so on the command line (-DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH).
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
if(NOT DEFINED CMAKE_FIND_ROOT_PATH_MODE_PACKAGE)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
endif()
