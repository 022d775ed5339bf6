// SPDX-License-Identifier: MIT
// A program of the header-only form (zero_cost.cpp's functions): it links no
// library of this project.
#include <cstddef>
#include <iostream>

extern "C" void capture_text_and_dump(const char* path);
extern "C" void stream_trace(std::ostream& out);
extern "C" void call_all_nine(const void** entries, std::size_t n);

int main(int, char** argv) {
  const void* entries[4] = {};
  capture_text_and_dump(argv[0]);
  stream_trace(std::cout);
  call_all_nine(entries, 4);
  return 0;
}
