# SPDX-License-Identifier: MIT
# The nine operations and the shape of each, shared by the checks that find
# them in a binary (the cost checks, and MSVC's names and return slots):
#   operation | text that names it in a demangled name (GNU toolchains) |
#   shape | the start of its decorated name (MSVC)
# A shape is that of one floor function (bench/floor): an empty string built
# in the caller's result by a free function or by a const member function, a
# count of 0, or a null pointer.
set(lorimet_operations
  "frame::name|quorvel::lorimet::frame::name|member_string|?name@frame@lorimet@quorvel@@"
  "frame::source_file|quorvel::lorimet::frame::source_file|member_string|?source_file@frame@lorimet@quorvel@@"
  "frame::source_line|quorvel::lorimet::frame::source_line|count|?source_line@frame@lorimet@quorvel@@"
  "to_string(frame)|quorvel::lorimet::to_string|string|?to_string@lorimet@quorvel@@"
  "detail::to_string(frames, n)|quorvel::lorimet::detail::to_string|string|?to_string@detail@lorimet@quorvel@@"
  "this_thread_frames::collect|quorvel::lorimet::detail::this_thread_frames::collect|count|?collect@this_thread_frames@detail@lorimet@quorvel@@"
  "dump(handle, frames, n)|quorvel::lorimet::detail::dump(void*|count|?dump@detail@lorimet@quorvel@@YA_KPEAX"
  "dump(path, frames, n)|quorvel::lorimet::detail::dump(char const*|count|?dump@detail@lorimet@quorvel@@YA_KPEBD"
  "quorvel_lorimet_impl_return_nullptr|quorvel_lorimet_impl_return_nullptr|pointer|quorvel_lorimet_impl_return_nullptr")
# The floor function of each shape, in the same columns.
set(lorimet_floor_string "floor: string|lorimet_floor::string_result|string|?string_result@lorimet_floor@@")
set(lorimet_floor_member_string
    "floor: member string|lorimet_floor::holder::string_result|member_string|?string_result@holder@lorimet_floor@@")
set(lorimet_floor_count "floor: count|lorimet_floor::count_result|count|?count_result@lorimet_floor@@")
set(lorimet_floor_pointer "floor: pointer|lorimet_floor::pointer_result|pointer|?pointer_result@lorimet_floor@@")

# lorimet_needle(OUT ROW NAMES): the text that names an operation (a row of
# lorimet_operations) or a floor function (lorimet_floor_<shape>) among names
# of the kind NAMES: GNU (demangled) or MSVC (decorated).
function(lorimet_needle out row names)
  string(REPLACE "|" ";" row "${row}")
  if(names STREQUAL "GNU")
    list(GET row 1 needle)
  elseif(names STREQUAL "MSVC")
    list(GET row 3 needle)
  else()
    message(FATAL_ERROR "unknown kind of names: ${names}")
  endif()
  set(${out} "${needle}" PARENT_SCOPE)
endfunction()

# lorimet_cost_table(MEASURE RULE TITLE [NAMES]): measures each floor
# function and each operation with MEASURE(OUT NEEDLE), which gives "?" for
# what it cannot measure (and says why in `failures`), prints them side by
# side under TITLE, and adds to `failures` each operation that costs more than
# its floor (RULE AT_MOST) or other than its floor (RULE EXACTLY). NAMES, GNU
# by default, says how MEASURE's names are spelt. A macro, so that MEASURE and
# it share the caller's `failures`.
macro(lorimet_cost_table measure rule title)
  set(_names GNU)
  if(NOT "${ARGN}" STREQUAL "")
    set(_names "${ARGN}")
  endif()
  foreach(_shape string member_string count pointer)
    lorimet_needle(_needle "${lorimet_floor_${_shape}}" ${_names})
    cmake_language(CALL ${measure} _floor_${_shape} "${_needle}")
  endforeach()
  set(_table "${title}\n  operation                                 cost  floor\n")
  foreach(_row IN LISTS lorimet_operations)
    lorimet_needle(_needle "${_row}" ${_names})
    string(REPLACE "|" ";" _row "${_row}")
    list(GET _row 0 _label)
    list(GET _row 2 _shape)
    cmake_language(CALL ${measure} _cost "${_needle}")
    set(_floor "${_floor_${_shape}}")
    string(LENGTH "${_label}" _width)
    math(EXPR _pad "40 - ${_width}")
    string(REPEAT " " ${_pad} _spaces)
    string(APPEND _table "  ${_label}${_spaces}${_cost}  ${_floor}\n")
    if(_cost MATCHES "^[0-9]+$" AND _floor MATCHES "^[0-9]+$")
      if("${rule}" STREQUAL "AT_MOST" AND _cost GREATER _floor)
        string(APPEND failures "  ${_label} costs ${_cost} instructions, above its floor of ${_floor}\n")
      elseif("${rule}" STREQUAL "EXACTLY" AND NOT _cost EQUAL _floor)
        string(APPEND failures "  ${_label} is ${_cost} instructions long, its floor ${_floor}\n")
      endif()
    endif()
  endforeach()
  message("${_table}")
endmacro()
