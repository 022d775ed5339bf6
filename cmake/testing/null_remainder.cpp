// SPDX-License-Identifier: MIT
// The null form's nine operations, for a stand-in back-end to build on:
// compiled into a stand-in, each answers as the library's own does (src/),
// unless the stand-in defines it too. Each is a weak definition, which the
// linker sets aside for the stand-in's own, so that a stand-in writes only
// what it changes. Weak definitions are ELF's (GCC and Clang): every
// stand-in that uses this is built for Linux.
#include <cstddef>
#include <string>

#include "quorvel/lorimet.hpp"

#define NULL_REMAINDER __attribute__((weak))

namespace quorvel {
namespace lorimet {

NULL_REMAINDER std::string frame::name() const noexcept { return std::string(); }
NULL_REMAINDER std::string frame::source_file() const noexcept { return std::string(); }
NULL_REMAINDER std::size_t frame::source_line() const noexcept { return 0; }
NULL_REMAINDER std::string to_string(const frame&) noexcept { return std::string(); }

namespace detail {

NULL_REMAINDER std::string to_string(const frame*, std::size_t) noexcept { return std::string(); }
NULL_REMAINDER std::size_t this_thread_frames::collect(const void**, std::size_t,
                                                       std::size_t) noexcept {
  return 0;
}
NULL_REMAINDER std::size_t dump(void*, const void* const*, std::size_t) noexcept { return 0; }
NULL_REMAINDER std::size_t dump(const char*, const void* const*, std::size_t) noexcept { return 0; }

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel

extern "C" NULL_REMAINDER void* quorvel_lorimet_impl_return_nullptr() noexcept { return nullptr; }
