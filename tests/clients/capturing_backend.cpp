// SPDX-License-Identifier: MIT
// A back-end that captures, for the client programs that need frames: every
// thread's stack is the same eight made-up frames, each of which describes
// itself, and dumps say they wrote what they were given; the rest is the
// null form's (cmake/testing/null_remainder.cpp). Linked in place of the null
// library, as a real back-end would be.
#include <cstdint>
#include <string>

#include "quorvel/lorimet.hpp"

namespace {
constexpr std::size_t depth = 8;
std::size_t index_of(const void* address) {
  return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(address) - 0x1000) / 16;
}
}  // namespace

namespace quorvel {
namespace lorimet {

std::string frame::name() const noexcept { return "function_" + std::to_string(index_of(address())); }
std::string frame::source_file() const noexcept { return "client.cpp"; }
std::size_t frame::source_line() const noexcept { return 10 * index_of(address()) + 1; }

std::string to_string(const frame& f) noexcept {
  return f.name() + " at " + f.source_file() + ":" + std::to_string(f.source_line());
}

namespace detail {

std::size_t this_thread_frames::collect(const void** buffer, std::size_t skip,
                                        std::size_t max_depth) noexcept {
  std::size_t stored = 0;
  for (std::size_t i = skip; i < depth && stored < max_depth; ++i)
    buffer[stored++] = reinterpret_cast<const void*>(std::uintptr_t{0x1000} + 16 * i);
  return stored;
}

std::string to_string(const frame* frames, std::size_t count) noexcept {
  std::string text;
  for (std::size_t i = 0; i < count; ++i)
    text += std::to_string(i) + "# " + lorimet::to_string(frames[i]) + (i + 1 < count ? "\n" : "");
  return text;
}

std::size_t dump(void*, const void* const*, std::size_t count) noexcept { return count; }
std::size_t dump(const char*, const void* const*, std::size_t count) noexcept { return count; }

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel
