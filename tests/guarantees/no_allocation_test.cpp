// SPDX-License-Identifier: MIT
// No operation allocates: every global allocation function is replaced here
// and counted around calls to all nine, and to the trace type that callers
// use over them (trace::current(), to_string(trace) and both dump(trace, ...)).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "quorvel/lorimet.hpp"

namespace {
std::atomic<long> allocations(0);

void* counted(std::size_t size) {
  allocations.fetch_add(1);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* counted_aligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) { return counted_aligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return counted_aligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

namespace lorimet = quorvel::lorimet;

// The counter itself works: a string too long for its own buffer allocates.
TEST(allocation, is_counted) {
  const long before = allocations.load();
  std::string s(1000, 'x');
  EXPECT_GT(allocations.load(), before);
}

TEST(allocation, none_in_any_operation) {
  const void* entries[8] = {&entries};
  const lorimet::frame f(&entries);
  const std::size_t counts[] = {0, 8, SIZE_MAX};

  const long before = allocations.load();
  std::size_t sink = 0;
  for (std::size_t n : counts) {
    sink += f.name().size() + f.source_file().size() + f.source_line();
    sink += lorimet::to_string(f).size() + lorimet::detail::to_string(&f, n).size();
    sink += lorimet::detail::this_thread_frames::collect(entries, 0, n);
    sink += lorimet::detail::dump(static_cast<void*>(entries), entries, n);
    sink += lorimet::detail::dump("trace.txt", entries, n);
    sink += quorvel_lorimet_impl_return_nullptr() != nullptr;
    // The public face over them: nothing is captured, so nothing is held.
    const lorimet::trace t = lorimet::trace::current(0, n);
    sink += t.size() + to_string(t).size() + dump(t, "trace.txt");
#if defined(_WIN32)
    sink += dump(t, static_cast<void*>(entries));
#else
    sink += dump(t, 1);
#endif
  }
  const long during = allocations.load() - before;

  EXPECT_EQ(during, 0);
  EXPECT_EQ(sink, 0u);
}

}  // namespace
