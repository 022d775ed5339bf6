// SPDX-License-Identifier: MIT
// Uses of the public headers that must not compile, one for each value of
// REJECTED (0 is the control: it compiles). expect_rejected.cmake checks the
// diagnostic that each gives.
#include <cstdio>

#include "quorvel/lorimet.hpp"
#if REJECTED >= 4
#include <format>

#include "quorvel/lorimet/stacktrace.hpp"
#endif

std::size_t use(const quorvel::lorimet::trace& t) {
  int descriptor = 2;
  (void)descriptor;
#if REJECTED == 1
  // A null pointer is neither a path nor a handle.
  return dump(t, nullptr);
#elif REJECTED == 2
  // A FILE* is not a descriptor, nor a handle.
  return dump(t, stdout);
#elif REJECTED == 3
  // Nor is the address of one.
  return dump(t, &descriptor);
#elif REJECTED == 4
  // An entry's format specification has fill, alignment and width only.
  return std::format("{:.3}", quorvel::lorimet::stacktrace_entry()).size();
#elif REJECTED == 5
  // A trace's has nothing.
  return std::format("{:>10}", t).size();
#elif defined(_WIN32)
  return dump(t, static_cast<void*>(nullptr)) + dump(t, static_cast<const char*>(nullptr));
#else
  return dump(t, descriptor) + dump(t, static_cast<const char*>(nullptr));
#endif
}
