// SPDX-License-Identifier: MIT
// What a call to each operation costs, beside (a) its floor: a function of the
// same shape in a shared library of its own, called the same way, and (b) what
// a real capture costs on this platform: glibc's backtrace() for capture,
// backtrace() with backtrace_symbols() for text, backtrace_symbols_fd() for a
// dump. Operations that take counts are measured from 0 to SIZE_MAX, to show
// that the cost does not grow with them. The table after the run gives the
// ratios, all from this one run.
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "floor.hpp"
#include "quorvel/lorimet.hpp"

namespace {

namespace lorimet = quorvel::lorimet;

constexpr int depth = 64;
const void* entries[depth] = {};
const lorimet::frame frames[2] = {lorimet::frame(&entries), lorimet::frame()};
int dev_null = -1;

struct count_case {
  const char* label;
  std::size_t value;
};
const count_case counts[] = {{"0", 0}, {"1", 1}, {"64", 64}, {"65536", 65536}, {"max", SIZE_MAX}};

// One row of the table: an operation (or, with count, one count of it), its
// floor, and the real work it stands in for.
struct row {
  std::string name;
  std::string floor;
  std::string real;
};
std::vector<row> rows;

void add(const std::string& name, std::function<void(benchmark::State&)> body) {
  benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& s) {
    body(s);
  })->Unit(benchmark::kNanosecond);
}

template <typename F>
void measure(benchmark::State& state, F call) {
  for (auto _ : state) benchmark::DoNotOptimize(call());
}

void register_all() {
  // Floors.
  add("floor: string result", [](benchmark::State& s) {
    measure(s, [] { return lorimet_floor::string_result(&frames[0], depth); });
  });
  add("floor: count result", [](benchmark::State& s) {
    measure(s, [] { return lorimet_floor::count_result(entries, entries, depth); });
  });
  add("floor: pointer result",
      [](benchmark::State& s) { measure(s, [] { return lorimet_floor::pointer_result(); }); });

  // Real work on this platform.
  add("real: backtrace()", [](benchmark::State& s) {
    void* buffer[depth];
    measure(s, [&] { return backtrace(buffer, depth); });
  });
  add("real: backtrace() + backtrace_symbols()", [](benchmark::State& s) {
    void* buffer[depth];
    measure(s, [&] {
      const int n = backtrace(buffer, depth);
      char** text = backtrace_symbols(buffer, n);
      std::free(text);
      return n;
    });
  });
  add("real: backtrace() + backtrace_symbols_fd()", [](benchmark::State& s) {
    void* buffer[depth];
    measure(s, [&] {
      const int n = backtrace(buffer, depth);
      backtrace_symbols_fd(buffer, n, dev_null);
      return n;
    });
  });

  const std::string string_floor = "floor: string result", count_floor = "floor: count result";
  const std::string capture = "real: backtrace()", text = "real: backtrace() + backtrace_symbols()",
                    dump = "real: backtrace() + backtrace_symbols_fd()";

  auto op = [&](const std::string& name, const std::string& floor, const std::string& real,
                std::function<void(benchmark::State&)> body) {
    add(name, body);
    rows.push_back({name, floor, real});
  };
  op("frame::name", string_floor, text,
     [](benchmark::State& s) { measure(s, [] { return frames[0].name(); }); });
  op("frame::source_file", string_floor, text,
     [](benchmark::State& s) { measure(s, [] { return frames[0].source_file(); }); });
  op("frame::source_line", count_floor, "",
     [](benchmark::State& s) { measure(s, [] { return frames[0].source_line(); }); });
  op("to_string(frame)", string_floor, text,
     [](benchmark::State& s) { measure(s, [] { return lorimet::to_string(frames[0]); }); });
  op("quorvel_lorimet_impl_return_nullptr", "floor: pointer result", "",
     [](benchmark::State& s) { measure(s, [] { return quorvel_lorimet_impl_return_nullptr(); }); });
  for (const count_case& c : counts) {
    const std::size_t n = c.value;
    const std::string suffix = std::string("(count ") + c.label + ")";
    op("detail::to_string " + suffix, string_floor, text, [n](benchmark::State& s) {
      measure(s, [n] { return lorimet::detail::to_string(frames, n); });
    });
    op("collect " + suffix, count_floor, capture, [n](benchmark::State& s) {
      measure(s, [n] { return lorimet::detail::this_thread_frames::collect(entries, 0, n); });
    });
    op("dump(handle) " + suffix, count_floor, dump, [n](benchmark::State& s) {
      void* handle = reinterpret_cast<void*>(static_cast<std::intptr_t>(dev_null));
      measure(s, [n, handle] { return lorimet::detail::dump(handle, entries, n); });
    });
    op("dump(path) " + suffix, count_floor, dump, [n](benchmark::State& s) {
      measure(s, [n] { return lorimet::detail::dump("/dev/null", entries, n); });
    });
  }
}

// Keeps each benchmark's time per call for the table after the run: the
// median of its repetitions where there are several.
class recording_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns, spread;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (median || (r.run_type == Run::RT_Iteration && r.repetitions <= 1)) {
        ns[r.run_name.function_name] = r.GetAdjustedCPUTime();
      } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "stddev") {
        spread[r.run_name.function_name] = r.GetAdjustedCPUTime();
      }
    }
  }
};

// Median ns/call, with the standard deviation over the repetitions after ±.
void print_table(const recording_reporter& results) {
  const auto& ns = results.ns;
  auto spread = [&](const std::string& name) {
    const auto it = results.spread.find(name);
    return it == results.spread.end() ? 0.0 : it->second;
  };
  std::printf(
      "\n| operation | ns/call | floor ns/call | operation / floor | real work | real ns/call | "
      "real / operation |\n");
  std::printf("|---|---:|---:|---:|---|---:|---:|\n");
  for (const row& r : rows) {
    const auto op = ns.find(r.name), floor = ns.find(r.floor), real = ns.find(r.real);
    if (op == ns.end() || floor == ns.end()) continue;
    std::printf("| %s | %.2f ± %.2f | %.2f ± %.2f | %.2f | ", r.name.c_str(), op->second,
                spread(r.name), floor->second, spread(r.floor), op->second / floor->second);
    if (real == ns.end()) {
      std::printf("none | | |\n");
    } else {
      std::printf("%s | %.0f | %.0f× |\n", r.real.c_str() + 6, real->second,
                  real->second / op->second);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  dev_null = open("/dev/null", O_WRONLY);
  void* warm[depth];
  backtrace(warm, depth);  // the first call loads the unwinder
  // Bring the processor up to speed before the first, floor, measurements.
  for (volatile unsigned long spin = 0; spin < 1000000000ul; spin = spin + 1) {
  }
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  recording_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_table(reporter);
  benchmark::Shutdown();
  close(dev_null);
  return 0;
}
