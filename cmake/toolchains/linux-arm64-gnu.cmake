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
include("${CMAKE_CURRENT_LIST_DIR}/target_root.cmake")

find_program(QUORVEL_LORIMET_QEMU_AARCH64 qemu-aarch64-static)
if(QUORVEL_LORIMET_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVEL_LORIMET_QEMU_AARCH64};-L;/usr/aarch64-linux-gnu")
else()
  set(QUORVEL_LORIMET_RUNNER_MISSING "qemu-aarch64-static not found: apt-get install qemu-user-static")
endif()
