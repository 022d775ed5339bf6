// SPDX-License-Identifier: MIT
// A back-end that captures, for the mixed program (mixed.hpp): three made-up
// frames for every capture, and a dump to a path that says it wrote them;
// the rest is the null form's (cmake/testing/null_remainder.cpp). In place of
// the null library, so that the program's linked form is told apart from its
// header-only one.
#include <cstdint>

#include "quorvel/lorimet.hpp"

namespace quorvel {
namespace lorimet {
namespace detail {

std::size_t this_thread_frames::collect(const void** buffer, std::size_t,
                                        std::size_t max_depth) noexcept {
  std::size_t stored = 0;
  for (; stored < 3 && stored < max_depth; ++stored)
    buffer[stored] = reinterpret_cast<const void*>(std::uintptr_t{0x1000} + stored);
  return stored;
}
std::size_t dump(const char*, const void* const*, std::size_t count) noexcept { return count; }

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel
