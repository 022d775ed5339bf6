// SPDX-License-Identifier: MIT
// ::operator new and ::operator delete, counted (counted_memory.hpp). Each
// block carries its size in front of it, so that what is held is known
// whichever form of delete gives it back. The non-throwing and array forms
// call these, as the standard library's do; they are replaced too, since a
// sanitizer's runtime brings forms of its own that would not.
#include "counted_memory.hpp"

#include <cstdlib>
#include <new>

namespace lorimet_tests {
std::atomic<std::size_t> counted_memory::allocations(0);
std::atomic<std::size_t> counted_memory::held(0);
std::atomic<std::size_t> counted_memory::successes_left(counted_memory::unlimited);
}  // namespace lorimet_tests

namespace {
using lorimet_tests::counted_memory;
constexpr std::size_t header = alignof(std::max_align_t);

bool may_allocate() {
  std::size_t left = counted_memory::successes_left.load();
  while (left != counted_memory::unlimited) {
    if (left == 0) return false;
    if (counted_memory::successes_left.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}
}  // namespace

void* operator new(std::size_t size) {
  ++counted_memory::allocations;
  if (!may_allocate()) throw std::bad_alloc();
  char* block = static_cast<char*>(std::malloc(header + size));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  counted_memory::held += size;
  return block + header;
}

void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - header;
  counted_memory::held -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }
