// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace>: traces kept in a pool of the
// program's own, through std::pmr::stacktrace and a pmr container of them.
#include <array>
#include <cassert>
#include <cstddef>
#include <iostream>
#include <memory_resource>
#include <stacktrace>
#include <vector>

int main() {
  std::array<std::byte, 16384> buffer;
  std::pmr::monotonic_buffer_resource pool(buffer.data(), buffer.size(),
                                           std::pmr::null_memory_resource());
  std::pmr::vector<std::pmr::stacktrace> traces(&pool);
  for (int i = 0; i < 4; ++i) traces.push_back(std::pmr::stacktrace::current(&pool));
  traces.emplace_back(std::pmr::stacktrace::current(1));
  for (const std::pmr::stacktrace& trace : traces) {
    assert(trace.get_allocator().resource() == &pool);
    std::cout << trace.size() << " frames\n";
  }
  const std::pmr::stacktrace in_pool = std::pmr::stacktrace::current(0, 8, &pool);
  assert(in_pool.size() <= 8);
  const std::stacktrace on_heap = std::stacktrace::current();
  std::cout << "same frames as a heap trace: " << (in_pool.size() == on_heap.size()) << '\n';
  return 0;
}
