// SPDX-License-Identifier: MIT
// needs: frames
// Written against C++23's <stacktrace>: a program that takes the innermost
// frame without looking at the size first, as programs do where a trace is
// never empty. It needs a back-end that captures; under the null form its
// trace is empty and [0] is out of bounds.
#include <iostream>
#include <stacktrace>

void report() {
  const std::stacktrace_entry top = std::stacktrace::current()[0];
  std::cout << "in " << top.description() << " (" << top.source_file() << ':'
            << top.source_line() << ")\n";
}

int main() {
  report();
  return 0;
}
