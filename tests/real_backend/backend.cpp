// SPDX-License-Identifier: MIT
// A real back-end over glibc's backtrace(), linked in place of the null
// library: collect() leaves out its own frame and then `skip` more, counted
// from its caller, as capture.hpp says, and a frame's name and text are what
// backtrace_symbols() says of its address, also of none ("[(nil)]"). The
// rest is the null form's (cmake/testing/null_remainder.cpp).
#include <execinfo.h>

#include <cstdlib>
#include <string>

#include "quorvel/lorimet.hpp"

namespace quorvel {
namespace lorimet {

std::string frame::name() const noexcept {
  void* entry = const_cast<void*>(address());
  char** names = backtrace_symbols(&entry, 1);
  if (names == nullptr) return std::string();
  std::string name = names[0];
  std::free(names);
  return name;
}
std::string to_string(const frame& f) noexcept { return f.name(); }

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

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel
