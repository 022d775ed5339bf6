# SPDX-License-Identifier: MIT
# Compares the demangled names a module exports with the list in a file.
#
# The list spells the size type as it is on LP64 platforms, "unsigned long";
# SIZE_TYPE is its spelling on the platform checked ("unsigned long long" on
# 64-bit Windows), put into the expected names, not taken out of the exported
# ones, so that a parameter changed to another integer type still shows.
# Only the standard library's own spellings are mapped: libstdc++'s
# [abi:...] tags and libc++'s inline namespace go.
function(lorimet_normalise_export out name)
  string(REGEX REPLACE "\\[abi:[a-z0-9]+\\]" "" name "${name}")
  string(REPLACE "std::__1::" "std::" name "${name}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# lorimet_compare_exports(EXPORTED EXPECTED_FILE SIZE_TYPE FAILURES)
function(lorimet_compare_exports exported expected_file size_type failures_var)
  file(STRINGS "${expected_file}" listed)
  set(expected "")
  foreach(name IN LISTS listed)
    string(REPLACE "unsigned long" "${size_type}" name "${name}")
    list(APPEND expected "${name}")
  endforeach()
  set(actual "")
  foreach(name IN LISTS exported)
    lorimet_normalise_export(name "${name}")
    list(APPEND actual "${name}")
  endforeach()
  set(failures "${${failures_var}}")
  foreach(name IN LISTS actual)
    if(NOT name IN_LIST expected)
      string(APPEND failures "  exported but not expected: ${name}\n")
    endif()
  endforeach()
  foreach(name IN LISTS expected)
    list(FIND actual "${name}" i)
    if(i EQUAL -1)
      string(APPEND failures "  expected but not exported: ${name}\n")
    endif()
  endforeach()
  list(LENGTH actual n_actual)
  list(REMOVE_DUPLICATES actual)
  list(LENGTH actual n_unique)
  if(NOT n_actual EQUAL n_unique)
    string(APPEND failures "  a name is exported more than once\n")
  endif()
  set(${failures_var} "${failures}" PARENT_SCOPE)
endfunction()

# lorimet_pe_export_table(RVAS NAMES TEXT): the rows of the export table in
# TEXT, what llvm-objdump -p prints of a PE image: each row's RVA, as a
# number, and its name, empty for an export by ordinal only.
function(lorimet_pe_export_table rvas_var names_var text)
  string(REGEX MATCH "Export Table:.*" table "${text}")
  string(REGEX REPLACE "\n\n.*" "" table "${table}")
  string(REGEX MATCHALL "\n +[0-9]+ +0x[0-9a-fA-F]+ +[^\n]*" rows "${table}")
  set(rvas "")
  set(names "")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "0x([0-9a-fA-F]+) +([^\n ]*)" _ "${row}")
    math(EXPR rva "0x${CMAKE_MATCH_1}")
    list(APPEND rvas "${rva}")
    # An empty name would vanish from a list: it is kept as "<none>".
    if(CMAKE_MATCH_2 STREQUAL "")
      list(APPEND names "<none>")
    else()
      list(APPEND names "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${rvas_var} "${rvas}" PARENT_SCOPE)
  set(${names_var} "${names}" PARENT_SCOPE)
endfunction()
