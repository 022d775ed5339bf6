// SPDX-License-Identifier: MIT
// Built with -fno-exceptions: uses at() in range, so that this unit has its
// own definition of it (and of all it calls) for the linker to keep.
#include "quorvel/lorimet/stacktrace.hpp"

int first_entry_is_empty(const quorvel::lorimet::stacktrace& t) {
  return t.size() > 0 && t.at(0) == quorvel::lorimet::stacktrace_entry() ? 1 : 0;
}
