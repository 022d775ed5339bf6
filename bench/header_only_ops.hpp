// SPDX-License-Identifier: MIT
// The header-only form's benchmarks (header_only_ops.cpp), for the counts
// that the linked ones use.
#ifndef QUORVEL_LORIMET_BENCH_HEADER_ONLY_OPS_HPP
#define QUORVEL_LORIMET_BENCH_HEADER_ONLY_OPS_HPP

#include <cstddef>

void register_header_only_benchmarks(const void** entries, std::size_t counts_size,
                                     const std::size_t* counts, const char* const* labels);

#endif
