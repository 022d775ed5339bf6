// SPDX-License-Identifier: MIT
// Built with exceptions: catches at()'s std::out_of_range, whichever unit's
// definition of at() the linker kept.
#include <cstdio>
#include <stdexcept>

#include "quorvel/lorimet/stacktrace.hpp"

int first_entry_is_empty(const quorvel::lorimet::stacktrace& t);

int main() {
  const quorvel::lorimet::stacktrace t;
  std::printf("in range: %d\n", first_entry_is_empty(t));
  try {
    (void)t.at(0);
  } catch (const std::out_of_range& e) {
    std::printf("at(0) of an empty trace threw std::out_of_range\n");
    return 0;
  }
  std::printf("at(0) of an empty trace returned\n");
  return 1;
}
