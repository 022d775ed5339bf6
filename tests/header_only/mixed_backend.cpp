// SPDX-License-Identifier: MIT
// A back-end that captures, for the mixed program (mixed.hpp): three made-up
// frames for every capture, and a dump that says it wrote them; in place of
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
std::string to_string(const frame*, std::size_t) noexcept { return std::string(); }
std::size_t dump(const char*, const void* const*, std::size_t count) noexcept { return count; }

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel

extern "C" void* quorvel_lorimet_impl_return_nullptr() noexcept { return nullptr; }
