// SPDX-License-Identifier: MIT
// A caller of the stack-trace facility: capture this thread's frames, print
// them, and dump them to the file named on the command line.
//
//   print_trace FILE
#include <cstdio>
#include <iostream>

#include "quorvel/lorimet.hpp"
#include "quorvel/lorimet/io.hpp"

namespace lorimet = quorvel::lorimet;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: print_trace FILE\n";
    return 2;
  }
  const char* path = argv[1];

  const lorimet::trace trace = lorimet::trace::current();
  std::cout << "captured " << trace.size() << " frame(s)\n";
  std::cout << "trace:\n" << trace;
  const std::size_t written = dump(trace, path);
  std::cout << "dumped " << written << " frame(s) to " << path << "\n";

  std::FILE* file = std::fopen(path, "rb");
  const bool file_exists = file != nullptr;
  if (file) std::fclose(file);

  if (trace.empty() && written == 0) {
    std::cout << "\nThe trace is empty: nothing was printed above, and " << path
              << (file_exists ? " was left as it was.\n" : " was not created.\n")
              << "This program is linked to the library's null form: it captures nothing,\n"
                 "describes every frame as empty and writes nothing. Stack traces are\n"
                 "switched off at no cost, with no change to this program.\n";
  }
  return 0;
}
