# SPDX-License-Identifier: MIT
# Shared by the check scripts run with cmake -P; each includes it first.
cmake_minimum_required(VERSION 3.15...3.25)

# lorimet_require_defined(VAR...): fails unless each -DVAR=... was given.
function(lorimet_require_defined)
  foreach(var IN LISTS ARGN)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${var} is not set")
    endif()
  endforeach()
endfunction()

# lorimet_run(OUT COMMAND...): runs COMMAND and puts its standard output in
# OUT; fails, with what the command said, if it exits with an error.
function(lorimet_run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${error}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# lorimet_link_both_orders(OUT [NAME_PREFIX prefix] COMMAND cxx [flags...]
#                          OBJECTS a.o b.o [LINK args...]): links the two objects into two
# programs beside them, a.o before b.o and b.o before a.o, named
# PREFIX<a>_<b> and PREFIX<b>_<a>, with LINK after the objects; OUT is the
# two programs' paths. A unit built without exceptions and one built with
# them, in both orders: where they differ, the linker keeps the first one's
# inline functions.
function(lorimet_link_both_orders out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME_PREFIX" "COMMAND;OBJECTS;LINK")
  list(LENGTH arg_OBJECTS n)
  if(NOT n EQUAL 2)
    message(FATAL_ERROR "lorimet_link_both_orders: two objects, not ${arg_OBJECTS}")
  endif()
  list(GET arg_OBJECTS 0 a)
  list(GET arg_OBJECTS 1 b)
  set(programs "")
  foreach(order "${a};${b}" "${b};${a}")
    list(GET order 0 first)
    list(GET order 1 second)
    get_filename_component(dir "${first}" DIRECTORY)
    get_filename_component(first_name "${first}" NAME_WE)
    get_filename_component(second_name "${second}" NAME_WE)
    set(program "${dir}/${arg_NAME_PREFIX}${first_name}_${second_name}")
    lorimet_run(_ ${arg_COMMAND} "${first}" "${second}" -o "${program}" ${arg_LINK})
    list(APPEND programs "${program}")
  endforeach()
  set(${out} "${programs}" PARENT_SCOPE)
endfunction()

# lorimet_expect_recorded(FAILURES WHAT TEXT REGEX EXPECTED): the name that a
# module records (the first group of REGEX in TEXT, a tool's output) must be
# EXPECTED; a missing or different one is added to the list in FAILURES.
function(lorimet_expect_recorded failures_var what text regex expected)
  set(failures "${${failures_var}}")
  if(NOT text MATCHES "${regex}")
    string(APPEND failures "  no ${what}\n")
  elseif(NOT CMAKE_MATCH_1 STREQUAL expected)
    string(APPEND failures "  ${what} is ${CMAKE_MATCH_1}, expected ${expected}\n")
  endif()
  set(${failures_var} "${failures}" PARENT_SCOPE)
endfunction()

# lorimet_built_program(OUT DIR NAME CONFIG): the program NAME that a build in
# DIR made, in the configuration's folder where a multi-config generator puts
# it; fails if there is none.
function(lorimet_built_program out dir name config)
  foreach(candidate "${dir}/${config}/${name}" "${dir}/${config}/${name}.exe" "${dir}/${name}"
                    "${dir}/${name}.exe")
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      set(${out} "${candidate}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no program ${name} was built in ${dir}")
endfunction()

# lorimet_one_file_each(OUT PATTERN...): the file that each glob PATTERN
# matches; fails unless each matches exactly one.
function(lorimet_one_file_each out)
  set(files "")
  foreach(pattern IN LISTS ARGN)
    file(GLOB found "${pattern}")
    list(LENGTH found n)
    if(NOT n EQUAL 1)
      message(FATAL_ERROR "expected one file for ${pattern}, found ${n}: ${found}")
    endif()
    list(APPEND files ${found})
  endforeach()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# lorimet_check_sha256(PACKAGE): fails unless PACKAGE.sha256, beside it,
# names PACKAGE with its SHA-256, as sha256sum writes it.
function(lorimet_check_sha256 package)
  file(READ "${package}.sha256" listed)
  file(SHA256 "${package}" actual)
  get_filename_component(name "${package}" NAME)
  if(NOT listed MATCHES "^${actual}  ${name}\n?$")
    message(FATAL_ERROR "${name}: its checksum is ${actual}, not what ${name}.sha256 says: ${listed}")
  endif()
endfunction()

# lorimet_function_listing(OUT OBJDUMP FILE ADDRESS): the instructions of the
# function at ADDRESS in FILE, as llvm-objdump writes them without their
# address and bytes (white space folded), up to and with its first return;
# empty where none comes within 256 bytes.
function(lorimet_function_listing out objdump file address)
  math(EXPR stop "${address} + 0x100" OUTPUT_FORMAT HEXADECIMAL)
  lorimet_run(listing "${objdump}" -d --no-show-raw-insn "--start-address=${address}"
              "--stop-address=${stop}" "${file}")
  string(REGEX MATCHALL "\n *[0-9a-f]+:[ \t]+[a-z][^\n]*" lines "${listing}")
  set(body "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n *[0-9a-f]+:[ \t]+" "" line "${line}")
    string(REGEX REPLACE "[ \t]+" " " line "${line}")
    list(APPEND body "${line}")
    if(line MATCHES "^ret")
      set(${out} "${body}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# lorimet_readme_block(OUT README LANGUAGE [CONTAINING]): the first block of
# README fenced as LANGUAGE (cpp, cmake, sh), and holding the regular
# expression CONTAINING where given, as it stands; fails if there is none.
function(lorimet_readme_block out readme language)
  set(containing "")
  set(holding "")
  if(ARGC GREATER 3)
    set(containing "${ARGV3}")
    set(holding " holding ${ARGV3}")
  endif()
  file(READ "${readme}" text)
  # Semicolons would split the text into list items: kept aside meanwhile.
  string(REPLACE ";" "<semicolon>" text "${text}")
  if(NOT text MATCHES "```${language}\n([^`]*${containing}[^`]*)```")
    message(FATAL_ERROR "${readme} has no ${language} block${holding}")
  endif()
  string(REPLACE "<semicolon>" ";" block "${CMAKE_MATCH_1}")
  set(${out} "${block}" PARENT_SCOPE)
endfunction()
