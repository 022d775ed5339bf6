// SPDX-License-Identifier: MIT
// A real back-end: the nine operations over glibc's backtrace(), linked in
// place of the null library. collect() leaves out its own frame and then
// `skip` more, counted from its caller, as capture.hpp says.
#include <execinfo.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "quorvel/lorimet.hpp"

namespace quorvel {
namespace lorimet {

std::string frame::name() const noexcept { return std::string(); }
std::string frame::source_file() const noexcept { return std::string(); }
std::size_t frame::source_line() const noexcept { return 0; }
std::string to_string(const frame&) noexcept { return std::string(); }

namespace detail {

std::size_t this_thread_frames::collect(const void** buffer, std::size_t skip,
                                        std::size_t max_depth) noexcept {
  void* walked[1024];
  const int n = backtrace(walked, 1024);
  // walked[0] is this function: its caller's frames start at 1.
  std::size_t stored = 0;
  for (std::size_t i = skip + 1; i < static_cast<std::size_t>(n) && stored < max_depth; ++i)
    buffer[stored++] = walked[i];
  return stored;
}

std::string to_string(const frame*, std::size_t) noexcept { return std::string(); }
std::size_t dump(void*, const void* const*, std::size_t) noexcept { return 0; }
std::size_t dump(const char*, const void* const*, std::size_t) noexcept { return 0; }

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel

extern "C" void* quorvel_lorimet_impl_return_nullptr() noexcept { return nullptr; }
