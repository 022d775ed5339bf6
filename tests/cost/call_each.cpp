// SPDX-License-Identifier: MIT
// Calls each of the nine operations, and each floor function, exactly
// `calls` times, for callgrind to count the instructions executed inside them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "floor.hpp"
#include "quorvel/lorimet.hpp"

namespace lorimet = quorvel::lorimet;

// Makes the same calls in each round, so a function's total instruction count divided by the
// rounds gives its cost per call. The results add up in sink, and a nonzero sum makes the exit
// status 1.
int main(int argc, char** argv) {
  // Text that is not a number gives 0 here: the loop is skipped and the program still exits 0.
  const long calls = argc > 1 ? std::atol(argv[1]) : 1000;
  const void* entries[16] = {};
  const lorimet::frame f(&entries);
  std::size_t sink = 0;

  for (long i = 0; i < calls; ++i) {
    sink += f.name().size();
    sink += f.source_file().size();
    sink += f.source_line();
    sink += lorimet::to_string(f).size();
    // Only one frame lies behind &f, so the count must not be used to read frames.
    sink += lorimet::detail::to_string(&f, SIZE_MAX).size();
    sink += lorimet::detail::this_thread_frames::collect(entries, 0, SIZE_MAX);
    sink += lorimet::detail::dump(static_cast<void*>(entries), entries, SIZE_MAX);
    sink += lorimet::detail::dump("trace.txt", entries, SIZE_MAX);
    sink += quorvel_lorimet_impl_return_nullptr() != nullptr;

    sink += lorimet_floor::string_result(&f, SIZE_MAX).size();
    sink += lorimet_floor::holder().string_result().size();
    sink += lorimet_floor::count_result(entries, entries, SIZE_MAX);
    sink += lorimet_floor::pointer_result() != nullptr;
  }
  std::printf("%ld rounds, %zu\n", calls, sink);
  return sink == 0 ? 0 : 1;
}
