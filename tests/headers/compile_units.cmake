# SPDX-License-Identifier: MIT
# Compiles UNITS, each a translation unit of its own, in one run of COMPILER
# with FLAGS (-fsyntax-only: nothing is written), and remembers a pass: the
# next run whose every input is the same, byte for byte (the command line, the
# compiler's version, and every file that the preprocessor reads for the
# units, system headers included), passes without compiling again, and says
# so. Any change to any of those compiles them again.
#
#   cmake -DCOMPILER=... "-DFLAGS=..." "-DUNITS=a.cpp;b.cpp" -DSTAMP=file -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(COMPILER FLAGS UNITS STAMP)

# Every file the units read, as the preprocessor lists them (-M): where that
# fails, the compile below says why.
# (Without -fsyntax-only and -Werror: Clang warns that -M leaves the first
# unused.)
set(listing_flags ${FLAGS})
list(REMOVE_ITEM listing_flags -fsyntax-only -Werror)
execute_process(COMMAND "${COMPILER}" ${listing_flags} -M ${UNITS}
  OUTPUT_VARIABLE rules ERROR_QUIET RESULT_VARIABLE listed)
set(key "")
if(listed EQUAL 0)
  execute_process(COMMAND "${COMPILER}" --version OUTPUT_VARIABLE version ERROR_QUIET)
  # Make's rules: a line goes on after a backslash; a space in a name is
  # written "\ ", which a control character stands for until the names are
  # apart.
  string(ASCII 1 space)
  string(REPLACE "\\\n" " " rules "${rules}")
  string(REPLACE "\\ " "${space}" rules "${rules}")
  string(REPLACE "\\#" "#" rules "${rules}")
  string(REPLACE "$$" "$" rules "${rules}")
  string(REGEX REPLACE "[^ \n]+:( |\n)" " " rules "${rules}")
  string(REGEX REPLACE "[ \n]+" ";" files "${rules}")
  list(FILTER files EXCLUDE REGEX "^$")
  list(TRANSFORM files REPLACE "${space}" " ")
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  set(inputs "${COMPILER}\n${version}\n${FLAGS}\n${UNITS}\n")
  foreach(file IN LISTS files)
    if(NOT EXISTS "${file}")
      # A name read wrongly: no pass is remembered, and the units compile.
      set(inputs "")
      break()
    endif()
    file(SHA256 "${file}" hash)
    string(APPEND inputs "${hash} ${file}\n")
  endforeach()
  if(inputs)
    string(SHA256 key "${inputs}")
  endif()
  list(LENGTH files count)
  if(EXISTS "${STAMP}")
    file(READ "${STAMP}" last)
    if(last STREQUAL key)
      message(STATUS "passed before with the same ${count} files, compiler and flags: not compiled again")
      return()
    endif()
  endif()
endif()

file(REMOVE "${STAMP}")
execute_process(COMMAND "${COMPILER}" ${FLAGS} ${UNITS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "failed (${rc}):\n${out}")
endif()
if(out)
  message(STATUS "${out}")
endif()
if(key)
  file(WRITE "${STAMP}" "${key}")
endif()
