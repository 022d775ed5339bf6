# SPDX-License-Identifier: MIT
# Linux on 64-bit Arm (aarch64-linux-gnu), cross-built with Debian's cross
# compiler (g++-aarch64-linux-gnu, with the libc6 and libstdc++ cross packages
# it pulls in). Programs run under qemu's user-mode emulator, which finds the
# same cross libraries in /usr/aarch64-linux-gnu: no root, no chroot, and the
# very libraries the programs were linked against.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
# Programs run here; libraries, headers and packages come from the target's
# root. A user who keeps a package elsewhere can say so on the command line
# (-DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH).
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
if(NOT DEFINED CMAKE_FIND_ROOT_PATH_MODE_PACKAGE)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
endif()

find_program(QUORVEL_LORIMET_QEMU_AARCH64 qemu-aarch64-static)
if(QUORVEL_LORIMET_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVEL_LORIMET_QEMU_AARCH64};-L;/usr/aarch64-linux-gnu")
else()
  set(QUORVEL_LORIMET_RUNNER_MISSING "qemu-aarch64-static not found: apt-get install qemu-user-static")
endif()
