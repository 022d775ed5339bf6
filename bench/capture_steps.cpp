// SPDX-License-Identifier: MIT
// How many frames a back-end walks to capture a trace, for stacks of
// growing depth: the trace type (trace.hpp) over a model of an unwinder
// that walks the stack from its top on every request, past the frames it
// skips to those it stores, with the null form's other operations
// (cmake/testing/null_remainder.cpp). Linked in place of the library. The
// counters give steps per captured frame, and requests: linear capture keeps
// the first near a constant however deep the stack.
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "quorvel/lorimet.hpp"

namespace {
std::size_t stack_depth = 0;  // frames on the modelled stack
std::size_t steps = 0;        // frames walked, over all requests
std::size_t requests = 0;
}  // namespace

namespace quorvel {
namespace lorimet {
namespace detail {

std::size_t this_thread_frames::collect(const void** buffer, std::size_t skip,
                                        std::size_t max_depth) noexcept {
  ++requests;
  std::size_t stored = 0;
  for (std::size_t walked = 0; walked < stack_depth && stored < max_depth; ++walked) {
    ++steps;
    if (walked >= skip) buffer[stored++] = reinterpret_cast<const void*>(std::uintptr_t{0x1000} + walked);
  }
  return stored;
}

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel

namespace {

void capture(benchmark::State& state) {
  stack_depth = static_cast<std::size_t>(state.range(0));
  std::size_t frames = 0;
  steps = requests = 0;
  for (auto _ : state) {
    const quorvel::lorimet::trace t = quorvel::lorimet::trace::current();
    frames += t.size();
    benchmark::DoNotOptimize(t.data());
  }
  state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(frames);
  state.counters["requests"] =
      static_cast<double>(requests) / static_cast<double>(state.iterations());
}
BENCHMARK(capture)->Arg(64)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
