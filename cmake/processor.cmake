# SPDX-License-Identifier: MIT
# The one rule for a processor's name, however a toolchain spells it (GNU's
# aarch64 and x86_64, Windows' ARM64 and AMD64, MSVC's ARM64 and x64, the
# DLL name's a64): arm64, x64 or x86.

# quorvel_lorimet_processor(OUT NAME): OUT is arm64, x64 or x86 for NAME, or
# empty for a processor that this project has no rule for.
function(quorvel_lorimet_processor out name)
  string(TOLOWER "${name}" name)
  if(name MATCHES "^(aarch64|arm64|a64)$")
    set(${out} arm64 PARENT_SCOPE)
  elseif(name MATCHES "^(x86_64|amd64|x64)$")
    set(${out} x64 PARENT_SCOPE)
  elseif(name MATCHES "^(x86|i[3-6]86|x32)$")
    set(${out} x86 PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# QUORVEL_LORIMET_PROCESSOR: the target's. MSVC reports it in
# CMAKE_CXX_COMPILER_ARCHITECTURE_ID (it is not the host's); toolchain files
# for cross builds set CMAKE_SYSTEM_PROCESSOR.
if(CMAKE_CXX_COMPILER_ARCHITECTURE_ID)
  quorvel_lorimet_processor(QUORVEL_LORIMET_PROCESSOR "${CMAKE_CXX_COMPILER_ARCHITECTURE_ID}")
else()
  quorvel_lorimet_processor(QUORVEL_LORIMET_PROCESSOR "${CMAKE_SYSTEM_PROCESSOR}")
endif()
