// SPDX-License-Identifier: MIT
// Capture and dump: nothing is captured and nothing is written. No argument is
// looked at, so no pointer is followed and no handle or path is used.
#include "quorvel/lorimet/capture.hpp"

namespace quorvel {
namespace lorimet {
namespace detail {

std::size_t this_thread_frames::collect(const void**, std::size_t, std::size_t) noexcept {
  return 0;
}

std::size_t dump(void*, const void* const*, std::size_t) noexcept { return 0; }

std::size_t dump(const char*, const void* const*, std::size_t) noexcept { return 0; }

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel

void* quorvel_lorimet_impl_return_nullptr() noexcept { return nullptr; }
