// SPDX-License-Identifier: MIT
// Captures that run out of memory part-way, over the scripted back-end: a
// stack of `depth` entries, and `successes` allocations that succeed before
// one fails. At depth 1000 a capture allocates six times: 64 frames, room for
// 128, 256, 512 and 1024 as it asks for more, then the 999 it keeps.
#ifndef QUORVEL_LORIMET_TESTS_CAPTURE_MEMORY_CASES_HPP
#define QUORVEL_LORIMET_TESTS_CAPTURE_MEMORY_CASES_HPP

#include <cstddef>

namespace lorimet_tests {

struct capture_memory_case {
  std::size_t depth, successes;
};
constexpr capture_memory_case capture_memory_cases[] = {
    {10, 0},    // the first block
    {1000, 1},  // the first growth
    {1000, 4},  // the last growth
    {1000, 5},  // the block of exactly what it keeps
};

}  // namespace lorimet_tests

#endif
