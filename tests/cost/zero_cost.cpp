// SPDX-License-Identifier: MIT
// What the header-only form costs a caller, compiled optimised: each function
// below must compile to the same instructions as its twin of the same
// signature that does nothing but what the comment says (zero_cost.cmake).
#include <ostream>
#include <string>

#include "quorvel/lorimet.hpp"
#include "quorvel/lorimet/io.hpp"

namespace lorimet = quorvel::lorimet;

// Capture a trace, turn it into text and dump it to a file: as an empty
// function.
extern "C" void capture_text_and_dump(const char* path) {
  const lorimet::trace t = lorimet::trace::current();
  const std::string text = to_string(t);
  dump(t, path);
}
extern "C" void nothing(const char*) {}

// Stream a captured trace: a test of the stream's width, and the padding of
// an empty text, out of line, where one is set (counted beside a width
// reset).
extern "C" void stream_trace(std::ostream& out) { out << lorimet::trace::current(); }
extern "C" void reset_width(std::ostream& out) { out.width(0); }

// The nine operations, each called with arguments it ignores: as nothing.
extern "C" void call_all_nine(const void** entries, std::size_t n) {
  const lorimet::frame f(entries);
  f.name();
  f.source_file();
  f.source_line();
  to_string(f);
  lorimet::detail::to_string(&f, n);
  lorimet::detail::this_thread_frames::collect(entries, 0, n);
  lorimet::detail::dump(static_cast<void*>(entries), entries, n);
  lorimet::detail::dump("path", entries, n);
  quorvel_lorimet_impl_return_nullptr();
}
extern "C" void nothing_with_two(const void**, std::size_t) {}
