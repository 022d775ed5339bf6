// SPDX-License-Identifier: MIT
// quorvel/lorimet.hpp: the whole public interface.
//
// Null form: every operation returns its neutral result at once (0, an empty
// string, line 0, a null pointer) and reads, writes, allocates and keeps
// nothing; every call is thread-safe. See each header for its contract.
#ifndef QUORVEL_LORIMET_HPP
#define QUORVEL_LORIMET_HPP

#include "quorvel/lorimet/capture.hpp"
#include "quorvel/lorimet/export.hpp"
#include "quorvel/lorimet/frame.hpp"

#endif  // QUORVEL_LORIMET_HPP
