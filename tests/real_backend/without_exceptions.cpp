// SPDX-License-Identifier: MIT
// Built with -fno-exceptions: captures with each form of current() of the
// same trace type as refused_memory.cpp, so that this unit has its own
// definitions of them for the linker to keep.
#include "budget_allocator.hpp"

std::size_t captured_without_exceptions() {
  return budget::trace::current().size() + budget::trace::current(1).size() +
         budget::trace::current(0, 8).size();
}
