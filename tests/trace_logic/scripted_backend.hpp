// SPDX-License-Identifier: MIT
// The scripted back-end (scripted_backend.cpp): what it hands out and what it
// was given.
#ifndef QUORVEL_LORIMET_TESTS_SCRIPTED_BACKEND_HPP
#define QUORVEL_LORIMET_TESTS_SCRIPTED_BACKEND_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quorvel/lorimet.hpp"

namespace lorimet_tests {

struct scripted_backend {
  struct collect_call {
    std::size_t skip, max_depth;
    bool operator==(const collect_call& o) const {
      return skip == o.skip && max_depth == o.max_depth;
    }
  };

  // The calling thread's stack as collect() sees it, innermost first: entry
  // 0 is the frame of trace::current() itself.
  std::vector<const void*> stack;
  // Added to the count that collect() returns when it stored all it was
  // asked for: a back-end that reports more than it was asked for.
  std::size_t overreport = 0;
  std::vector<collect_call> collect_calls;
  int to_string_calls = 0;
  // Calls of the frame operations: name(), source_file(), source_line() and
  // to_string(const frame&).
  int frame_calls = 0;
  const void* dumped_to = nullptr;
  std::vector<const void*> dumped;

  static scripted_backend& get();

  // A fresh script: a stack of `depth` entries, 0x1000, 0x1010, ...
  static scripted_backend& with_stack(std::size_t depth) {
    scripted_backend& b = get();
    b = scripted_backend();
    b.collect_calls.reserve(64);  // so that collect() need not allocate
    for (std::size_t i = 0; i < depth; ++i) b.stack.push_back(entry(i));
    return b;
  }
  static const void* entry(std::size_t i) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x1000 + 16 * i));
  }
};

}  // namespace lorimet_tests

#endif
