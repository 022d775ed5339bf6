// SPDX-License-Identifier: MIT
// What a call to each operation costs, beside (a) its floor: a function of the
// same shape in a shared library of its own, called the same way, (b) the
// same operation in the header-only form (header_only_ops.cpp), and (c) what
// a real capture costs on this platform: glibc's backtrace() for capture,
// backtrace() with backtrace_symbols() for text, backtrace_symbols_fd() for a
// dump. Operations that take counts are measured from 0 to SIZE_MAX, to show
// that the cost does not grow with them. The table after the run gives the
// ratios, all from this one run; --benchmark_out writes them all as JSON, from
// which bench/chart.cmake draws the chart.
#include <execinfo.h>
#include <fcntl.h>
#include <sys/utsname.h>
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
#include "header_only_ops.hpp"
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
constexpr std::size_t count_cases = sizeof counts / sizeof *counts;

// One row of the table: an operation (or, with count, one count of it), and
// the real work it stands in for. Its floor is measured as "floor: " and its
// name, its header-only form as "header-only: " and its name.
struct row {
  std::string name;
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

// An operation and its floor, each called by a lambda of the same captures
// and arguments, so that the two differ in the function called and nothing
// else. Each row also goes into the JSON output's context, "row: NAME" as its
// real work, for the chart.
template <typename Operation, typename Floor>
void op(const std::string& name, const std::string& real, Operation operation, Floor floor) {
  add(name, [operation](benchmark::State& s) { measure(s, operation); });
  add("floor: " + name, [floor](benchmark::State& s) { measure(s, floor); });
  rows.push_back({name, real});
  benchmark::AddCustomContext("row: " + name, real);
}

void register_all() {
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

  const std::string capture = "real: backtrace()", text = "real: backtrace() + backtrace_symbols()",
                    dump = "real: backtrace() + backtrace_symbols_fd()", none = "";
  const lorimet::frame* f = &frames[0];
  op("frame::name", text, [f] { return f->name(); },
     [f] { return lorimet_floor::string_result(f, 0); });
  op("frame::source_file", text, [f] { return f->source_file(); },
     [f] { return lorimet_floor::string_result(f, 0); });
  op("frame::source_line", none, [f] { return f->source_line(); },
     [f] { return lorimet_floor::count_result(f, nullptr, 0); });
  op("to_string(frame)", text, [f] { return lorimet::to_string(*f); },
     [f] { return lorimet_floor::string_result(f, 0); });
  op("quorvel_lorimet_impl_return_nullptr", none, [] { return quorvel_lorimet_impl_return_nullptr(); },
     [] { return lorimet_floor::pointer_result(); });
  std::size_t values[count_cases];
  const char* labels[count_cases];
  for (std::size_t i = 0; i < count_cases; ++i) {
    values[i] = counts[i].value;
    labels[i] = counts[i].label;
  }
  register_header_only_benchmarks(entries, count_cases, values, labels);
  void* handle = reinterpret_cast<void*>(static_cast<std::intptr_t>(dev_null));
  for (const count_case& c : counts) {
    const std::size_t n = c.value;
    const std::string suffix = std::string("(count ") + c.label + ")";
    op("detail::to_string " + suffix, text, [f, n] { return lorimet::detail::to_string(f, n); },
       [f, n] { return lorimet_floor::string_result(f, n); });
    op("collect " + suffix, capture,
       [n] { return lorimet::detail::this_thread_frames::collect(entries, 0, n); },
       [n] { return lorimet_floor::count_result(entries, nullptr, n); });
    op("dump(handle) " + suffix, dump, [n, handle] { return lorimet::detail::dump(handle, entries, n); },
       [n, handle] { return lorimet_floor::count_result(handle, entries, n); });
    op("dump(path) " + suffix, dump, [n] { return lorimet::detail::dump("/dev/null", entries, n); },
       [n] { return lorimet_floor::count_result("/dev/null", entries, n); });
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
      "\n| operation | ns/call | floor ns/call | operation / floor | header-only ns/call | "
      "real work | real ns/call | real / operation |\n");
  std::printf("|---|---:|---:|---:|---:|---|---:|---:|\n");
  for (const row& r : rows) {
    const std::string floor_name = "floor: " + r.name, header_only = "header-only: " + r.name;
    const auto op = ns.find(r.name), floor = ns.find(floor_name), real = ns.find(r.real),
               inline_op = ns.find(header_only);
    if (op == ns.end() || floor == ns.end() || inline_op == ns.end()) continue;
    std::printf("| %s | %.2f ± %.2f | %.2f ± %.2f | %.2f | %.2f ± %.2f | ", r.name.c_str(),
                op->second, spread(r.name), floor->second, spread(floor_name),
                op->second / floor->second, inline_op->second, spread(header_only));
    if (real == ns.end()) {
      std::printf("none | | |\n");
    } else {
      std::printf("%s | %.0f | %.0f× |\n", r.real.c_str() + 6, real->second,
                  real->second / op->second);
    }
  }
}

}  // namespace

// The machine, for the JSON output's context: what the chart is labelled with.
void describe_machine() {
  std::FILE* cpuinfo = std::fopen("/proc/cpuinfo", "r");
  char line[256];
  while (cpuinfo && std::fgets(line, sizeof line, cpuinfo)) {
    const std::string text(line);
    if (text.rfind("model name", 0) == 0 && text.find(':') != std::string::npos) {
      std::string model = text.substr(text.find(':') + 2);
      if (!model.empty() && model.back() == '\n') model.pop_back();
      benchmark::AddCustomContext("cpu_model", model);
      break;
    }
  }
  if (cpuinfo) std::fclose(cpuinfo);
  utsname system;
  if (uname(&system) == 0) {
    benchmark::AddCustomContext("kernel", std::string(system.sysname) + " " + system.release);
  }
#if defined(__clang__)
  benchmark::AddCustomContext("compiler", "Clang " __clang_version__);
#elif defined(__GNUC__)
  benchmark::AddCustomContext("compiler", "GCC " __VERSION__);
#endif
}

int main(int argc, char** argv) {
  dev_null = open("/dev/null", O_WRONLY);
  describe_machine();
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
