# SPDX-License-Identifier: MIT
# The outside tools that the tests run, each found once, under one cache
# variable, whichever test folder asks first: QUORVEL_LORIMET_TOOL_<ID>, where
# ID is the tool's name in capitals with "++" spelled XX and "-" as "_"
# (llvm-objdump: QUORVEL_LORIMET_TOOL_LLVM_OBJDUMP; clang++-19:
# QUORVEL_LORIMET_TOOL_CLANGXX_19).
#
# The names each tool is looked for under, where Debian gives it more than
# one (LLVM's tools of the default version, or of LLVM 14's packages).
set(_lorimet_tool_names_llvm-objdump llvm-objdump llvm-objdump-14)
set(_lorimet_tool_names_llvm-nm llvm-nm llvm-nm-14)
set(_lorimet_tool_names_llvm-cxxfilt llvm-cxxfilt llvm-cxxfilt-14)
set(_lorimet_tool_names_llvm-readobj llvm-readobj llvm-readobj-14)
set(_lorimet_tool_names_llvm-lib llvm-lib llvm-lib-14)
set(_lorimet_tool_names_clang-cl clang-cl clang-cl-14)
set(_lorimet_tool_names_lld-link lld-link lld-link-14)

# lorimet_required_tool(VAR TOOL WHY [REQUIRED]): sets VAR to the tool TOOL
# (its first name, where a list is given), which some tests need. Without it
# those tests are left out with a warning; with CI=true, or REQUIRED,
# configuring fails instead, so that CI never runs less than everything.
function(lorimet_required_tool var tool why)
  cmake_parse_arguments(PARSE_ARGV 3 arg "REQUIRED" "" "")
  list(GET tool 0 key)
  set(names ${tool})
  if(DEFINED _lorimet_tool_names_${key})
    set(names ${_lorimet_tool_names_${key}})
  endif()
  string(REPLACE "++" "XX" id "${key}")
  string(MAKE_C_IDENTIFIER "${id}" id)
  string(TOUPPER "${id}" id)
  find_program(QUORVEL_LORIMET_TOOL_${id} NAMES ${names} HINTS "$ENV{ProgramFiles}/LLVM/bin"
               DOC "${key}, for the tests (cmake/testing/test_tools.cmake)")
  set(found "${QUORVEL_LORIMET_TOOL_${id}}")
  if(NOT found AND (arg_REQUIRED OR "$ENV{CI}" STREQUAL "true"))
    message(FATAL_ERROR "${key} is needed for ${why}")
  elseif(NOT found)
    message(WARNING "${key} not found: ${why} is left out")
    # Said again at the end of tools/run-tests.
    if(DEFINED ENV{QUORVEL_LORIMET_SKIPPED})
      file(APPEND "$ENV{QUORVEL_LORIMET_SKIPPED}" "${why}: left out, ${key} not found\n")
    endif()
    set(found "")
  endif()
  set(${var} "${found}" PARENT_SCOPE)
endfunction()
