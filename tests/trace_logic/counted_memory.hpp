// SPDX-License-Identifier: MIT
// The program's ::operator new and ::operator delete, replaced
// (counted_memory.cpp, built with exceptions): every allocation is counted,
// the bytes still held are known, and allocations can be made to fail.
#ifndef QUORVEL_LORIMET_TESTS_COUNTED_MEMORY_HPP
#define QUORVEL_LORIMET_TESTS_COUNTED_MEMORY_HPP

#include <atomic>
#include <cstddef>

namespace lorimet_tests {

struct counted_memory {
  static std::atomic<std::size_t> allocations;
  // Bytes allocated and not yet given back.
  static std::atomic<std::size_t> held;
  // While it is above 0, allocations succeed and count it down; at 0 they
  // fail (throwing std::bad_alloc, or null from the non-throwing form).
  static std::atomic<std::size_t> successes_left;
  static constexpr std::size_t unlimited = static_cast<std::size_t>(-1);
};

}  // namespace lorimet_tests

#endif
