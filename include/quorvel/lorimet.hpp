// SPDX-License-Identifier: MIT
// quorvel/lorimet.hpp: the whole public interface but stream output
// (quorvel/lorimet/io.hpp, which brings in <ostream>).
//
// Callers capture with trace::current() and use the trace and its frames
// (trace.hpp, frame.hpp); the exported operations underneath are declared in
// frame.hpp and capture.hpp. Null form: every operation returns its neutral
// result at once (0, an empty string, line 0, a null pointer) and reads,
// writes, allocates and keeps nothing; every call is thread-safe. See each
// header for its contract.
#ifndef QUORVEL_LORIMET_HPP
#define QUORVEL_LORIMET_HPP

#include "quorvel/lorimet/capture.hpp"
#include "quorvel/lorimet/export.hpp"
#include "quorvel/lorimet/frame.hpp"
#include "quorvel/lorimet/trace.hpp"

#endif  // QUORVEL_LORIMET_HPP
