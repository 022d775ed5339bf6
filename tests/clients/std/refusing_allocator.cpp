// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace>: a trace whose allocator refuses
// every request by throwing. current() is noexcept and returns an empty trace
// in each of its forms, and the program goes on: a trace of std::allocator
// taken afterwards is as deep as one taken before.
#include <cassert>
#include <cstddef>
#include <new>
#include <stacktrace>

std::size_t given = 0;

template <typename T>
struct refusing_allocator {
  using value_type = T;
  refusing_allocator() = default;
  template <typename U>
  refusing_allocator(const refusing_allocator<U>&) noexcept {}
  T* allocate(std::size_t) { throw std::bad_alloc(); }
  void deallocate(T*, std::size_t) noexcept { ++given; }
  friend bool operator==(const refusing_allocator&, const refusing_allocator&) { return true; }
};

using refused_stacktrace = std::basic_stacktrace<refusing_allocator<std::stacktrace_entry>>;

static_assert(noexcept(refused_stacktrace::current()));
static_assert(noexcept(refused_stacktrace::current(1)));
static_assert(noexcept(refused_stacktrace::current(0, 4)));

int main() {
  const std::stacktrace before = std::stacktrace::current();
  const refused_stacktrace all = refused_stacktrace::current();
  const refused_stacktrace skipped = refused_stacktrace::current(1);
  const refused_stacktrace some = refused_stacktrace::current(0, 4);
  assert(all.empty() && skipped.empty() && some.empty());
  assert(all == skipped && all.size() == 0 && all.begin() == all.end());
  assert(given == 0);  // nothing was given, so nothing is given back
  const std::stacktrace after = std::stacktrace::current();
  assert(after.size() == before.size());
}
