// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace>: a report in columns with
// std::setw, std::left and a fill, of entries and of a whole trace. The
// standard makes `os << x` be `os << to_string(x)`: padded to the width, which
// is then reset, so that each column lines up whatever the text.
#include <cassert>
#include <iomanip>
#include <sstream>
#include <stacktrace>
#include <string>

template <typename T>
std::string columns(const T& x) {
  std::ostringstream out;
  out << std::setw(5) << x << 'x' << '|' << std::left << std::setfill('.') << std::setw(40) << x
      << '|' << std::right << std::setw(3) << x << 'y';
  return out.str();
}

int main() {
  const std::stacktrace t = std::stacktrace::current();
  for (const std::stacktrace_entry& e : t) assert(columns(e) == columns(std::to_string(e)));
  assert(columns(t) == columns(std::to_string(t)));
  const std::stacktrace_entry empty;
  assert(columns(empty) == columns(std::to_string(empty)));
  const std::stacktrace none;
  assert(columns(none) == "     x|........................................|...y");
  std::ostringstream out;
  out << std::setw(5) << none << 'x';
  assert(out.str() == "     x");
  return 0;
}
