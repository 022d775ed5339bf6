// SPDX-License-Identifier: MIT
// The nine operations in the header-only form, measured as the linked ones
// are (lorimet_bench.cpp): this file is compiled with
// QUORVEL_LORIMET_HEADER_ONLY, so its calls are the headers' own, inline,
// while the rest of the program calls the library; the two forms keep apart
// in one program. Each is registered as "header-only: " and the linked
// operation's name.
#include <cstddef>
#include <string>

#include <benchmark/benchmark.h>

#include "header_only_ops.hpp"
#include "quorvel/lorimet.hpp"

namespace {

namespace lorimet = quorvel::lorimet;

template <typename F>
void measure(benchmark::State& state, F call) {
  for (auto _ : state) benchmark::DoNotOptimize(call());
}

template <typename F>
void add(const std::string& name, F call) {
  benchmark::RegisterBenchmark(("header-only: " + name).c_str(), [call](benchmark::State& s) {
    measure(s, call);
  })->Unit(benchmark::kNanosecond);
}

}  // namespace

void register_header_only_benchmarks(const void** entries, std::size_t counts_size,
                                     const std::size_t* counts, const char* const* labels) {
  static const lorimet::frame f(entries);
  add("frame::name", [] { return f.name(); });
  add("frame::source_file", [] { return f.source_file(); });
  add("frame::source_line", [] { return f.source_line(); });
  add("to_string(frame)", [] { return lorimet::to_string(f); });
  add("quorvel_lorimet_impl_return_nullptr", [] { return quorvel_lorimet_impl_return_nullptr(); });
  for (std::size_t i = 0; i < counts_size; ++i) {
    const std::size_t n = counts[i];
    const std::string suffix = std::string("(count ") + labels[i] + ")";
    add("detail::to_string " + suffix, [n] { return lorimet::detail::to_string(&f, n); });
    add("collect " + suffix,
        [entries, n] { return lorimet::detail::this_thread_frames::collect(entries, 0, n); });
    add("dump(handle) " + suffix, [entries, n] {
      return lorimet::detail::dump(static_cast<void*>(entries), entries, n);
    });
    add("dump(path) " + suffix, [entries, n] { return lorimet::detail::dump("/dev/null", entries, n); });
  }
}
