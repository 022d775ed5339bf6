// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace>: a program's own trace type, derived
// from std::stacktrace, whose members call the program's own functions and
// namespaces by names a library might use privately (capture, memory,
// release, holder, traits, allocator). The allocator is no base of it.
#include <cassert>
#include <cstddef>
#include <memory>
#include <stacktrace>
#include <string>
#include <type_traits>

namespace app {

namespace memory {
inline std::size_t used = 0;
inline void note(std::size_t n) { used += n; }
}  // namespace memory

struct traits {
  static constexpr int version = 2;
};
inline int holder = 7;
inline std::string allocator = "app";

inline std::size_t capture(const std::stacktrace& t, int tag) { return t.size() + static_cast<std::size_t>(tag); }
inline void release(std::size_t& n) { n = 0; }

class saved_trace : public std::stacktrace {
 public:
  saved_trace() : std::stacktrace(std::stacktrace::current()) {}
  std::size_t save() const {
    std::size_t n = capture(*this, traits::version);
    memory::note(n);
    return n + static_cast<std::size_t>(holder) + allocator.size();
  }
  void forget(std::size_t& n) const { release(n); }
};

}  // namespace app

static_assert(!std::is_base_of_v<std::allocator<std::stacktrace_entry>, std::stacktrace>);
static_assert(!std::is_base_of_v<std::allocator<std::stacktrace_entry>, app::saved_trace>);

int main() {
  const app::saved_trace t;
  std::size_t n = t.save();
  assert(n == t.size() + 2 + 7 + 3);
  assert(app::memory::used == t.size() + 2);
  t.forget(n);
  assert(n == 0);
  return 0;
}
