# SPDX-License-Identifier: MIT
# Checks a built Windows DLL from its PE headers: machine type, a DLL image,
# the module name in its export directory, exactly the operations listed in
# EXPECTED as named exports, each in an executable section and none a
# forwarder, and the hardening flags of the optional header (dynamic base,
# high-entropy addresses, NX). With CXXFILT, the exported names are demangled
# (Itanium, the GNU toolchains' ABI) before they are compared; without, they
# are compared as they stand (MSVC's). Every DLL is marked for Control Flow
# Guard, with a load configuration whose guard flags are an instrumented
# image's and whose table holds at least the exports, and, on x64, as
# compatible with CET shadow stacks.
#
# With IMPORTS (a file listing DLL!function, one a line), the DLL must also be
# minimal: it imports exactly those functions (a line that begins with
# "[debug] " lists one that only the MSVC-ABI Debug DLL imports, checked as
# such with CONFIGURATION=debug), and, as the ELF library in
# artifact.no_state, holds no state and no start-up code of its own: no
# writable data (.data, .bss), no thread-local data (.tls, a TLS directory,
# whose callbacks are initialisers run at every thread start), no C runtime
# initialisers (.CRT), and no debug information in the image (.debug_*, a
# debug directory but the mark of CET compatibility). With PDB too, the debug
# directory names that PDB by its file name alone (no build path), and the
# link was deterministic (a Repro entry: the time stamps are a hash of the
# contents).
#
#   cmake -DLIBRARY=x.dll -DMODULE_NAME=x.dll -DMACHINE=ARM64|AMD64
#         -DEXPECTED=exported_names.txt -DSIZE_TYPE="unsigned long long"
#         [-DIMPORTS=imports.txt [-DCONFIGURATION=debug] [-DPDB=x.pdb]] -DREADOBJ=llvm-readobj -DOBJDUMP=llvm-objdump
#         [-DCXXFILT=llvm-cxxfilt] -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(LIBRARY MODULE_NAME MACHINE EXPECTED SIZE_TYPE READOBJ OBJDUMP)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/exported_names.cmake")
set(failures "")

lorimet_run(headers "${READOBJ}" --file-headers --sections "${LIBRARY}")
if(NOT headers MATCHES "Machine: IMAGE_FILE_MACHINE_${MACHINE} ")
  string(APPEND failures "  machine is not ${MACHINE}\n")
endif()
foreach(flag IMAGE_FILE_DLL IMAGE_FILE_EXECUTABLE_IMAGE IMAGE_DLL_CHARACTERISTICS_DYNAMIC_BASE
             IMAGE_DLL_CHARACTERISTICS_HIGH_ENTROPY_VA IMAGE_DLL_CHARACTERISTICS_NX_COMPAT)
  if(NOT headers MATCHES "${flag} ")
    string(APPEND failures "  ${flag} is not set\n")
  endif()
endforeach()
# Control Flow Guard: the image says so, and its load configuration points at
# the table of valid targets of indirect calls (at least the exports) with
# the flags of an instrumented image; a DLL without it makes every address of
# its own a valid target in a process that enforces it. On x64, the image is
# marked compatible with CET shadow stacks, in its debug directory.
if(NOT headers MATCHES "IMAGE_DLL_CHARACTERISTICS_GUARD_CF ")
  string(APPEND failures "  IMAGE_DLL_CHARACTERISTICS_GUARD_CF is not set\n")
endif()
lorimet_run(load_config "${READOBJ}" --coff-load-config "${LIBRARY}")
set(guard_flags 0)
if(load_config MATCHES "GuardFlags: 0x([0-9A-Fa-f]+)")
  math(EXPR guard_flags "0x${CMAKE_MATCH_1}")
endif()
math(EXPR instrumented "${guard_flags} & 0x500")  # CF_INSTRUMENTED, CF_FUNCTION_TABLE_PRESENT
if(NOT instrumented EQUAL 0x500)
  string(APPEND failures "  no load configuration with Control Flow Guard's flags (GuardFlags ${guard_flags})\n")
endif()
set(guard_targets 0)
if(load_config MATCHES "GuardCFFunctionCount: ([0-9]+)")
  set(guard_targets "${CMAKE_MATCH_1}")
endif()
lorimet_run(debug_directory "${READOBJ}" --coff-debug-directory "${LIBRARY}")
if(MACHINE STREQUAL "AMD64" AND NOT debug_directory MATCHES "IMAGE_DLL_CHARACTERISTICS_EX_CET_COMPAT")
  string(APPEND failures "  not marked compatible with CET shadow stacks (CETCOMPAT)\n")
endif()

string(REGEX MATCH "ExportTableRVA: 0x([0-9A-Fa-f]+)" _ "${headers}")
math(EXPR export_begin "0x${CMAKE_MATCH_1}")
string(REGEX MATCH "ExportTableSize: 0x([0-9A-Fa-f]+)" _ "${headers}")
math(EXPR export_end "${export_begin} + 0x${CMAKE_MATCH_1}")

# Executable sections as "begin;end" pairs of RVAs.
set(code_ranges "")
string(REGEX MATCHALL "Section {[^}]*}" sections "${headers}")
foreach(section IN LISTS sections)
  if(section MATCHES "IMAGE_SCN_MEM_EXECUTE")
    string(REGEX MATCH "VirtualSize: 0x([0-9A-Fa-f]+)" _ "${section}")
    set(size "0x${CMAKE_MATCH_1}")
    string(REGEX MATCH "VirtualAddress: 0x([0-9A-Fa-f]+)" _ "${section}")
    math(EXPR begin "0x${CMAKE_MATCH_1}")
    math(EXPR end "${begin} + ${size}")
    list(APPEND code_ranges "${begin}" "${end}")
  endif()
endforeach()

if(NOT code_ranges)
  string(APPEND failures "  no executable section read\n")
endif()

lorimet_run(private "${OBJDUMP}" -p "${LIBRARY}")
lorimet_expect_recorded(failures "module name in the export directory" "${private}"
                        "DLL name: ([^\r\n]+)" "${MODULE_NAME}")

lorimet_pe_export_table(rvas names "${private}")
set(mangled "")
foreach(rva IN LISTS rvas)
  list(POP_FRONT names name)
  if(name STREQUAL "<none>")
    string(APPEND failures "  an export without a name, at ${rva}\n")
    continue()
  endif()
  list(APPEND mangled "${name}")
  if(rva GREATER_EQUAL export_begin AND rva LESS export_end)
    string(APPEND failures "  ${name} is a forwarder\n")
  endif()
  set(in_code FALSE)
  set(i 0)
  list(LENGTH code_ranges n)
  while(i LESS n)
    list(GET code_ranges ${i} begin)
    math(EXPR i "${i} + 1")
    list(GET code_ranges ${i} end)
    math(EXPR i "${i} + 1")
    if(rva GREATER_EQUAL begin AND rva LESS end)
      set(in_code TRUE)
    endif()
  endwhile()
  if(NOT in_code)
    string(APPEND failures "  ${name} is not in an executable section\n")
  endif()
endforeach()

set(exported "${mangled}")
if(CXXFILT)
  set(exported "")
  foreach(name IN LISTS mangled)
    lorimet_run(demangled "${CXXFILT}" "${name}")
    string(STRIP "${demangled}" demangled)
    list(APPEND exported "${demangled}")
  endforeach()
endif()
lorimet_compare_exports("${exported}" "${EXPECTED}" "${SIZE_TYPE}" failures)
list(LENGTH exported n_exported)
if(guard_targets LESS n_exported)
  string(APPEND failures "  ${guard_targets} valid call targets in the guard table, fewer than the ${n_exported} exports\n")
endif()

set(minimal "")
if(IMPORTS)
  # Imported functions as DLL!function, the DLL's name in upper case.
  lorimet_run(import_dump "${READOBJ}" --coff-imports "${LIBRARY}")
  set(imported "")
  set(dll "")
  string(REPLACE "\n" ";" import_lines "${import_dump}")
  foreach(line IN LISTS import_lines)
    if(line MATCHES "^  Name: (.+)$")
      string(TOUPPER "${CMAKE_MATCH_1}" dll)
    elseif(line MATCHES "^  Symbol: ([^ ]+)")
      list(APPEND imported "${dll}!${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(STRINGS "${IMPORTS}" allowed)
  set(expected_imports "")
  foreach(entry IN LISTS allowed)
    if(entry MATCHES "^\\[([a-z]+)\\] (.*)$")
      if(NOT CMAKE_MATCH_1 STREQUAL "${CONFIGURATION}")
        continue()
      endif()
      set(entry "${CMAKE_MATCH_2}")
    endif()
    if(NOT entry MATCHES "^([^!]+)!(.+)$")
      message(FATAL_ERROR "${IMPORTS}: not DLL!function: ${entry}")
    endif()
    string(TOUPPER "${CMAKE_MATCH_1}" dll)
    list(APPEND expected_imports "${dll}!${CMAKE_MATCH_2}")
  endforeach()
  list(SORT imported)
  list(SORT expected_imports)
  if(NOT imported STREQUAL expected_imports)
    string(APPEND failures "  imports ${imported}, expected exactly ${expected_imports}\n")
  endif()

  foreach(section IN LISTS sections)
    string(REGEX MATCH "Name: ([^ ]+)" _ "${section}")
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "^[.](data|bss)")
      string(APPEND failures "  ${name}: writable data\n")
    elseif(name MATCHES "^[.]tls")
      string(APPEND failures "  ${name}: thread-local data\n")
    elseif(name MATCHES "^[.]CRT")
      string(APPEND failures "  ${name}: the C runtime's initialisers\n")
    elseif(name MATCHES "^[.]debug")
      string(APPEND failures "  ${name}: debug information in the image\n")
    endif()
  endforeach()
  if(NOT headers MATCHES "TLSTableSize: 0x0\n")
    string(APPEND failures "  a TLS directory: thread-local data, and callbacks run at every thread start\n")
  endif()
  if(PDB)
    lorimet_run(debug "${READOBJ}" --coff-debug-directory "${LIBRARY}")
    lorimet_expect_recorded(failures "PDB named in the debug directory" "${debug}"
                            "PDBFileName: ([^\r\n]+)" "${PDB}")
    if(NOT debug MATCHES "Type: Repro")
      string(APPEND failures "  no Repro entry in the debug directory: the link was not deterministic\n")
    endif()
  else()
    # Debug information, but for the mark of CET compatibility, which lives
    # in the debug directory.
    string(REGEX MATCHALL "Type: [A-Za-z]+" entries "${debug_directory}")
    list(REMOVE_ITEM entries "Type: ExtendedDLLCharacteristics")
    if(entries)
      string(APPEND failures "  a debug directory with ${entries}\n")
    endif()
  endif()
  list(LENGTH imported n_imports)
  string(REPLACE ";" ", " imported "${imported}")
  set(minimal "; imports ${imported} only; no writable or thread-local data, no initialisers")
endif()

if(failures)
  message(FATAL_ERROR "${LIBRARY}:\n${failures}")
endif()
list(LENGTH exported n)
list(LENGTH code_ranges n_code)
math(EXPR n_code "${n_code} / 2")
message(STATUS "${LIBRARY}: ${MACHINE} DLL ${MODULE_NAME}, ${n} exports, all expected, "
               "all in the ${n_code} executable section(s)${minimal}")
