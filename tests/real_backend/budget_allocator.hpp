// SPDX-License-Identifier: MIT
// An allocator whose memory comes from a budget of requests: once it is
// spent, the next request throws std::bad_alloc. Its two functions are
// defined in refused_memory.cpp, a unit with exceptions, so that a unit
// without them can use it too. It counts the entries it has given out and
// not yet had back.
#ifndef REAL_BACKEND_BUDGET_ALLOCATOR_HPP
#define REAL_BACKEND_BUDGET_ALLOCATOR_HPP

#include <cstddef>

#include "quorvel/lorimet/stacktrace.hpp"

namespace budget {

void* take(std::size_t bytes);                      // throws once the budget is spent
void give_back(void* p, std::size_t bytes) noexcept;

template <typename T>
struct allocator {
  using value_type = T;
  allocator() = default;
  template <typename U>
  allocator(const allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { give_back(p, n * sizeof(T)); }
  friend bool operator==(allocator, allocator) { return true; }
  friend bool operator!=(allocator, allocator) { return false; }
};

using trace = quorvel::lorimet::basic_stacktrace<allocator<quorvel::lorimet::stacktrace_entry>>;

}  // namespace budget

// In without_exceptions.cpp: each form of current() of a budget::trace, in
// a unit built without exceptions; the number of frames it captured.
std::size_t captured_without_exceptions();

#endif
