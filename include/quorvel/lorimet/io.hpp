// SPDX-License-Identifier: MIT
// quorvel/lorimet/io.hpp: frames and traces written to a stream.
//
//   std::cout << quorvel::lorimet::trace::current();
//
// Each is `os << to_string(x)`: the text padded to the stream's width with
// its fill, on the side its adjustfield says, and the width then reset to 0.
// An empty text (always, in the null form) with no width set writes nothing
// and leaves the stream as it is, without building the stream's sentry (so
// it flushes no tied stream); with a width, it is padded as any empty string
// is. Kept out of the other headers, so that they need no <ostream>.
#ifndef QUORVEL_LORIMET_IO_HPP
#define QUORVEL_LORIMET_IO_HPP

#include <ostream>
#include <string>

#include "quorvel/lorimet/export.hpp"
#include "quorvel/lorimet/frame.hpp"
#include "quorvel/lorimet/trace.hpp"

namespace quorvel {
namespace lorimet {
QUORVEL_LORIMET_FORM_BEGIN

// The padding of an empty text, out of line: a stream with no width set
// costs an empty trace one test of its width.
#if defined(_MSC_VER)
#define QUORVEL_LORIMET_OUT_OF_LINE __declspec(noinline)
#elif defined(__GNUC__) || defined(__clang__)
#define QUORVEL_LORIMET_OUT_OF_LINE __attribute__((noinline))
#else
#define QUORVEL_LORIMET_OUT_OF_LINE
#endif

namespace detail {
QUORVEL_LORIMET_OUT_OF_LINE inline std::ostream& write_empty_text(std::ostream& os) {
  return os << "";
}
// Writes a text that is not empty; false for an empty one, which the caller
// writes once the text is gone (so that nothing is left to destroy after the
// call that pads).
inline bool wrote_text(std::ostream& os, const std::string& text) {
  if (text.empty()) return false;
  os << text;
  return true;
}
inline std::ostream& write_empty(std::ostream& os) {
  if (os.width() == 0) return os;
  return write_empty_text(os);
}
}  // namespace detail

inline std::ostream& operator<<(std::ostream& os, const frame& f) {
  if (detail::wrote_text(os, to_string(f))) return os;
  return detail::write_empty(os);
}

// An entry's text is its to_string() (trace.hpp): empty, with no call of the
// back-end, for an empty entry.
inline std::ostream& operator<<(std::ostream& os, const stacktrace_entry& entry) {
  if (detail::wrote_text(os, to_string(entry))) return os;
  return detail::write_empty(os);
}

template <typename Allocator>
std::ostream& operator<<(std::ostream& os, const basic_stacktrace<Allocator>& t) {
  if (detail::wrote_text(os, to_string(t))) return os;
  return detail::write_empty(os);
}

QUORVEL_LORIMET_FORM_END
}  // namespace lorimet
}  // namespace quorvel

#endif  // QUORVEL_LORIMET_IO_HPP
