// SPDX-License-Identifier: MIT
// quorvel/lorimet/io.hpp: frames and traces written to a stream.
//
//   std::cout << quorvel::lorimet::trace::current();
//
// Each writes its to_string(): in the null form, an empty string, and then
// nothing at all is written to the stream (no character, no padding to its
// width). Kept out of the other headers, so that they need no <ostream>.
#ifndef QUORVEL_LORIMET_IO_HPP
#define QUORVEL_LORIMET_IO_HPP

#include <ostream>
#include <string>

#include "quorvel/lorimet/frame.hpp"
#include "quorvel/lorimet/trace.hpp"

namespace quorvel {
namespace lorimet {

namespace detail {
inline std::ostream& write_text(std::ostream& os, const std::string& text) {
  return text.empty() ? os : os << text;
}
}  // namespace detail

inline std::ostream& operator<<(std::ostream& os, const frame& f) {
  return detail::write_text(os, to_string(f));
}

inline std::ostream& operator<<(std::ostream& os, const trace& t) {
  return detail::write_text(os, to_string(t));
}

}  // namespace lorimet
}  // namespace quorvel

#endif  // QUORVEL_LORIMET_IO_HPP
