// SPDX-License-Identifier: MIT
// Uses of the public headers that must not compile, one for each value of
// REJECTED (0 is the control: it compiles). expect_rejected.cmake checks the
// diagnostic that each gives.
#include "quorvel/lorimet.hpp"

std::size_t use(const quorvel::lorimet::trace& t) {
#if REJECTED == 1
  // A null pointer is neither a path nor a handle.
  return dump(t, nullptr);
#else
  return dump(t, static_cast<void*>(nullptr)) + dump(t, static_cast<const char*>(nullptr));
#endif
}
