# SPDX-License-Identifier: MIT
# The cost of each operation read from the binary itself: each of the nine
# exported functions is disassembled from its exported address up to its
# first return, and must be exactly as many instructions long as the floor
# function of its shape, built by the same toolchain with the same flags into
# a library of its own (bench/floor). The floor is what the compiler made, not
# a number written here. For the forms whose code does not run on this
# processor (AArch64 Linux, Windows ARM64), where callgrind cannot count.
# The GNU toolchains' names are demangled with CXXFILT; MSVC's are found by
# their decorated spelling (cmake/testing/operation_table.cmake), as they stand.
#
#   cmake -DOBJDUMP=llvm-objdump [-DCXXFILT=llvm-cxxfilt | -DNAMES=MSVC]
#         -DFORMAT=ELF|PE -DLIBRARY=... -DFLOOR=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/operation_table.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/exported_names.cmake")
lorimet_require_defined(OBJDUMP FORMAT LIBRARY FLOOR)
if(NOT NAMES)
  set(NAMES GNU)
endif()
if(NAMES STREQUAL "GNU")
  lorimet_require_defined(CXXFILT)
endif()
set(failures "")

# exported(OUT FILE): FILE's exports, as "<name>@<address>", the name
# demangled where it is a GNU one.
function(exported out file)
  set(names "")
  set(addresses "")
  if(FORMAT STREQUAL "ELF")
    # Dynamic symbols: ADDRESS FLAGS SECTION SIZE VERSION NAME
    lorimet_run(table "${OBJDUMP}" -T "${file}")
    string(REGEX MATCHALL "\n([0-9a-f]+) g +DF [.]text[^\n]* ([^ \n]+)" rows "${table}")
    foreach(row IN LISTS rows)
      string(REGEX MATCH "\n([0-9a-f]+) .* ([^ \n]+)$" _ "${row}")
      list(APPEND addresses "0x${CMAKE_MATCH_1}")
      list(APPEND names "${CMAKE_MATCH_2}")
    endforeach()
  else()
    # The export table's rows (ordinal, RVA, name) and the image base.
    lorimet_run(table "${OBJDUMP}" -p "${file}")
    string(REGEX MATCH "ImageBase[ \t]+([0-9a-fA-F]+)" _ "${table}")
    set(base "0x${CMAKE_MATCH_1}")
    lorimet_pe_export_table(rvas names "${table}")
    foreach(rva IN LISTS rvas)
      math(EXPR address "${base} + ${rva}" OUTPUT_FORMAT HEXADECIMAL)
      list(APPEND addresses "${address}")
    endforeach()
  endif()
  if(NOT names)
    message(FATAL_ERROR "no exported function read from ${file}")
  endif()
  if(NAMES STREQUAL "GNU")
    lorimet_run(demangled "${CXXFILT}" ${names})
    # Square brackets (libstdc++'s [abi:cxx11]) would keep CMake from splitting.
    string(REPLACE "[" "<" demangled "${demangled}")
    string(REPLACE "]" ">" demangled "${demangled}")
    string(REPLACE "\n" ";" demangled "${demangled}")
  else()
    set(demangled "${names}")
  endif()
  set(all "")
  foreach(address IN LISTS addresses)
    list(POP_FRONT demangled name)
    list(APPEND all "${name}@${address}")
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# length(OUT NEEDLE): the instructions of the export whose demangled name
# holds NEEDLE, from its address up to and with its first return; the floor's
# functions are FLOOR's, the operations LIBRARY's.
function(length out needle)
  if(needle MATCHES "^lorimet_floor::|@lorimet_floor@@")
    set(file "${FLOOR}")
    set(exports "${floor_exports}")
  else()
    set(file "${LIBRARY}")
    set(exports "${library_exports}")
  endif()
  set(address "")
  foreach(export IN LISTS exports)
    string(FIND "${export}" "${needle}" at)
    if(NOT at EQUAL -1)
      string(REGEX REPLACE ".*@" "" address "${export}")
    endif()
  endforeach()
  if(NOT address)
    set(failures "${failures}  ${file}: no export named ${needle}\n" PARENT_SCOPE)
    set(${out} "?" PARENT_SCOPE)
    return()
  endif()
  lorimet_function_listing(body "${OBJDUMP}" "${file}" "${address}")
  if(body)
    list(LENGTH body n)
    set(${out} "${n}" PARENT_SCOPE)
    return()
  endif()
  set(failures "${failures}  ${file}: ${needle} has no return in its first 256 bytes\n" PARENT_SCOPE)
  set(${out} "?" PARENT_SCOPE)
endfunction()

exported(floor_exports "${FLOOR}")
exported(library_exports "${LIBRARY}")
lorimet_cost_table(length EXACTLY "instructions from the exported address up to the return:" ${NAMES})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
