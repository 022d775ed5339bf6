# SPDX-License-Identifier: MIT
# The nine operations and the shape of each, shared by the cost checks:
#   operation | text that names it in a demangled name | shape
# A shape is that of one floor function (bench/floor): an empty string built
# in the caller's result, a count of 0, or a null pointer.
set(lorimet_operations
  "frame::name|quorvel::lorimet::frame::name|string"
  "frame::source_file|quorvel::lorimet::frame::source_file|string"
  "frame::source_line|quorvel::lorimet::frame::source_line|count"
  "to_string(frame)|quorvel::lorimet::to_string|string"
  "detail::to_string(frames, n)|quorvel::lorimet::detail::to_string|string"
  "this_thread_frames::collect|quorvel::lorimet::detail::this_thread_frames::collect|count"
  "dump(handle, frames, n)|quorvel::lorimet::detail::dump(void*|count"
  "dump(path, frames, n)|quorvel::lorimet::detail::dump(char const*|count"
  "quorvel_lorimet_impl_return_nullptr|quorvel_lorimet_impl_return_nullptr|pointer")
set(lorimet_floor_string "lorimet_floor::string_result")
set(lorimet_floor_count "lorimet_floor::count_result")
set(lorimet_floor_pointer "lorimet_floor::pointer_result")

# lorimet_cost_table(MEASURE RULE TITLE): measures each floor function and
# each operation with MEASURE(OUT NEEDLE), which gives "?" for what it cannot
# measure (and says why in `failures`), prints them side by side under TITLE,
# and adds to `failures` each operation that costs more than its floor (RULE
# AT_MOST) or other than its floor (RULE EXACTLY). A macro, so that MEASURE
# and it share the caller's `failures`.
macro(lorimet_cost_table measure rule title)
  foreach(_shape string count pointer)
    cmake_language(CALL ${measure} _floor_${_shape} "${lorimet_floor_${_shape}}")
  endforeach()
  set(_table "${title}\n  operation                                 cost  floor\n")
  foreach(_row IN LISTS lorimet_operations)
    string(REPLACE "|" ";" _row "${_row}")
    list(GET _row 0 _label)
    list(GET _row 1 _needle)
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
