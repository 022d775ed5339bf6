// SPDX-License-Identifier: MIT
// quorvel/lorimet/io.hpp: frames and traces written to a stream.
//
//   std::cout << quorvel::lorimet::trace::current();
//
// Each writes its to_string() as formatted output does: padded to the
// stream's width, which it then resets to 0. An empty text (always, in the
// null form) writes nothing at all, not even padding, and still resets the
// width, so that the stream is left as a real back-end's text would leave it.
// Kept out of the other headers, so that they need no <ostream>.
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

namespace detail {
inline std::ostream& write_text(std::ostream& os, const std::string& text) {
  if (!text.empty()) return os << text;
  os.width(0);
  return os;
}
}  // namespace detail

inline std::ostream& operator<<(std::ostream& os, const frame& f) {
  return detail::write_text(os, to_string(f));
}

template <typename Allocator>
std::ostream& operator<<(std::ostream& os, const basic_stacktrace<Allocator>& t) {
  return detail::write_text(os, to_string(t));
}

QUORVEL_LORIMET_FORM_END
}  // namespace lorimet
}  // namespace quorvel

#endif  // QUORVEL_LORIMET_IO_HPP
