// SPDX-License-Identifier: MIT
// current() under a real back-end with an allocator that throws: it gives
// back all it took and returns an empty trace, in each form of current(),
// whether the first request throws or a later one (a capture of more than
// the 64 frames of the first request), and whichever unit's definitions the
// linker kept: a unit built without exceptions (without_exceptions.cpp)
// captures with the same trace type. Built with exceptions.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "budget_allocator.hpp"

namespace {
int budget_left = -1;  // requests still granted; -1: no end
std::size_t live = 0;  // bytes given out and not yet given back
}  // namespace

void* budget::take(std::size_t bytes) {
  if (budget_left == 0) throw std::bad_alloc();
  if (budget_left > 0) --budget_left;
  live += bytes;
  return std::malloc(bytes);
}
void budget::give_back(void* p, std::size_t bytes) noexcept {
  live -= bytes;
  std::free(p);
}

#if defined(__clang__)
#define TEST_FUNCTION __attribute__((noinline))
#else
#define TEST_FUNCTION __attribute__((noinline, noipa))
#endif

volatile int calls_returned = 0;
// `depth` frames of itself, then a capture in one form of current(); its size.
TEST_FUNCTION std::size_t deep(int depth, int form) {
  if (depth > 1) {
    const std::size_t n = deep(depth - 1, form);
    calls_returned = calls_returned + 1;  // after the call: no tail call, no loop
    return n;
  }
  switch (form) {
    case 0: return budget::trace::current().size();
    case 1: return budget::trace::current(1).size();
    default: return budget::trace::current(0, 200).size();
  }
}

int main() {
  const struct {
    const char* name;
    int budget;  // requests granted to each capture
    int depth;
    bool empty;  // the traces must all be empty
  } cases[] = {
      {"no end to the budget", -1, 100, false},
      {"the first request refused", 0, 1, true},
      {"the first request refused, 100 deep", 0, 100, true},
      {"the second request refused, 100 deep", 1, 100, true},
      {"the last, shrinking, request refused", 2, 100, true},
      {"the third request refused, 300 deep", 2, 300, true},
  };
  int failures = 0;
  for (const auto& c : cases) {
    std::size_t size = 0;
    for (int form = 0; form < 3; ++form) {
      budget_left = c.budget;
      size += deep(c.depth, form);
    }
    const bool ok = (size == 0) == c.empty && live == 0;
    std::printf("%-38s %zu frames, %zu bytes kept: %s\n", c.name, size, live, ok ? "ok" : "WRONG");
    if (!ok) ++failures;
  }
  budget_left = -1;
  const std::size_t without = captured_without_exceptions();
  const bool ok = without != 0 && live == 0;
  std::printf("%-38s %zu frames, %zu bytes kept: %s\n", "a unit without exceptions", without, live,
              ok ? "ok" : "WRONG");
  if (!ok) ++failures;
  return failures == 0 ? 0 : 1;
}
