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
