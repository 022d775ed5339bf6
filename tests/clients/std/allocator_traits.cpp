// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace>: generic code over
// std::basic_stacktrace<Allocator>, and a trace whose frames come from an
// allocator of the program's own that counts them.
#include <cassert>
#include <cstddef>
#include <iostream>
#include <iterator>
#include <memory>
#include <stacktrace>
#include <type_traits>

// Checks the types and noexcept promises of std::stacktrace at compile time, then at run time
// counts the entries a trace takes from its allocator. The trait is false except for a
// basic_stacktrace, whatever its allocator. The allocator adds to and subtracts from one global
// count, which main compares with the size of a trace and expects back at zero once its traces are
// gone.
template <typename T>
struct is_stacktrace : std::false_type {};
template <typename Allocator>
struct is_stacktrace<std::basic_stacktrace<Allocator>> : std::true_type {};

static_assert(is_stacktrace<std::stacktrace>::value);
static_assert(!is_stacktrace<std::stacktrace_entry>::value);
static_assert(std::is_same_v<std::stacktrace::value_type, std::stacktrace_entry>);
static_assert(std::is_same_v<std::stacktrace::allocator_type, std::allocator<std::stacktrace_entry>>);
static_assert(std::is_same_v<std::stacktrace::const_reference, const std::stacktrace_entry&>);
static_assert(std::random_access_iterator<std::stacktrace::const_iterator>);
static_assert(std::is_nothrow_move_constructible_v<std::stacktrace>);
static_assert(std::is_nothrow_default_constructible_v<std::stacktrace>);

// Counts entries, not bytes, that are allocated and not yet given back.
std::size_t live = 0;

template <typename T>
struct counting_allocator {
  using value_type = T;
  counting_allocator() = default;
  // Containers may rebind an allocator to another type; there is no state to carry over.
  template <typename U>
  counting_allocator(const counting_allocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    live += n;
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    live -= n;
    std::allocator<T>().deallocate(p, n);
  }
  // Any instance can free what another allocated, since both go through std::allocator and the one
  // count.
  friend bool operator==(const counting_allocator&, const counting_allocator&) { return true; }
};

using counted_stacktrace = std::basic_stacktrace<counting_allocator<std::stacktrace_entry>>;

template <typename Allocator>
std::size_t depth(const std::basic_stacktrace<Allocator>& trace) {
  return static_cast<std::size_t>(std::distance(trace.begin(), trace.end()));
}

int main() {
  {
    const counted_stacktrace trace = counted_stacktrace::current();
    assert(depth(trace) == trace.size());
    assert(live == trace.size());  // it holds exactly its frames
    // From here live is twice the trace's size: 8 frames would print as 16 counted. The plain
    // trace below uses std::allocator and adds nothing.
    counted_stacktrace copy(trace, trace.get_allocator());
    assert(copy == trace);
    const std::stacktrace plain = std::stacktrace::current();
    std::cout << depth(plain) << " frames; " << live << " counted\n";
  }
  assert(live == 0);
  return 0;
}
