// SPDX-License-Identifier: MIT
// A caller of the stack-trace facility: capture this thread's frames, print
// them, and dump them to the file named on the command line.
//
//   print_trace FILE
#include <cstdio>
#include <iostream>
#include <vector>

#include "quorvel/lorimet.hpp"

namespace lorimet = quorvel::lorimet;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: print_trace FILE\n";
    return 2;
  }
  const char* path = argv[1];

  const void* entries[64] = {};
  const std::size_t captured =
      lorimet::detail::this_thread_frames::collect(entries, 0, sizeof entries / sizeof *entries);
  std::cout << "captured " << captured << " frame(s)\n";

  std::vector<lorimet::frame> frames(entries, entries + captured);
  const std::string text = lorimet::detail::to_string(frames.data(), frames.size());
  std::cout << "trace:\n" << (text.empty() ? "  (empty)\n" : text);

  const std::size_t written = lorimet::detail::dump(path, entries, captured);
  std::FILE* file = std::fopen(path, "rb");
  const bool file_exists = file != nullptr;
  if (file) std::fclose(file);
  std::cout << "dumped " << written << " frame(s) to " << path << "\n";

  if (captured == 0 && text.empty() && written == 0) {
    std::cout << "\nThe trace is empty, and " << path
              << (file_exists ? " was left as it was.\n" : " was not created.\n")
              << "This program is linked to the library's null form: it captures nothing,\n"
                 "describes every frame as empty and writes nothing. Stack traces are\n"
                 "switched off at no cost, with no change to this program.\n";
  }
  return 0;
}
