# SPDX-License-Identifier: MIT
# quorvel_lorimet_harden(TARGET): hardening of an ELF shared library built by
# GCC or Clang: full RELRO with immediate binding, a non-executable stack, and
# control-flow protection (x86-64) or branch protection (AArch64). Elsewhere it
# does nothing; a PE image gets NX and ASLR from its linker's defaults.
#
# The library is linked without the C runtime's start files: it has no
# initialisers or finalisers to run, and their _init and _fini, built without
# control-flow protection, would take the protection notes off the whole
# library. It is linked --as-needed, stated here rather than left to the
# compiler's defaults (Debian's GCC passes it, many toolchains do not): the
# C++ and C runtimes that the compiler driver adds to every link become
# dependencies only if something of theirs is used, and in an optimised build
# nothing is.
function(quorvel_lorimet_harden target)
  if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  target_link_options(${target} PRIVATE "LINKER:-z,relro" "LINKER:-z,now" "LINKER:-z,noexecstack"
    -nostartfiles "LINKER:--as-needed")
  if(QUORVEL_LORIMET_PROCESSOR STREQUAL "x64")
    target_compile_options(${target} PRIVATE -fcf-protection=full)
  elseif(QUORVEL_LORIMET_PROCESSOR STREQUAL "arm64")
    target_compile_options(${target} PRIVATE -mbranch-protection=standard)
  endif()
endfunction()
