// SPDX-License-Identifier: MIT
// Built without exceptions: a capture that runs out of memory gives an empty
// trace here too, as it does where exceptions are on (trace_logic_test.cpp),
// since the header gives both the same definition. Memory is counted and
// made to fail by counted_memory.cpp, built with exceptions.
#include <cstdio>

#include "quorvel/lorimet/trace.hpp"
#include "capture_memory_cases.hpp"
#include "counted_memory.hpp"
#include "scripted_backend.hpp"

int main() {
  using lorimet_tests::counted_memory;
  int failures = 0;
  for (const auto& c : lorimet_tests::capture_memory_cases) {
    lorimet_tests::scripted_backend::with_stack(c.depth);
    const std::size_t before = counted_memory::held;
    counted_memory::successes_left = c.successes;
    const quorvel::lorimet::trace t = quorvel::lorimet::trace::current();
    counted_memory::successes_left = counted_memory::unlimited;
    if (!t.empty() || counted_memory::held != before) {
      std::printf("depth %zu, %zu allocations: %zu frames, %zu bytes kept\n", c.depth, c.successes,
                  t.size(), counted_memory::held - before);
      ++failures;
    }
  }
  std::printf("%s\n", failures ? "failed" : "every capture without memory was empty");
  return failures;
}
