// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace>: the members of std::stacktrace and
// std::stacktrace_entry used as reference examples use them, each printed.
#include <algorithm>
#include <cassert>
#include <functional>
#include <iostream>
#include <stacktrace>
#include <string>

// Prints the current trace from inside a function, then main captures its own in full, without its
// first frame, and limited to two. The full trace is read by iterator, in reverse, by index and
// through at(), then copied, compared, swapped and hashed. Each step allows for an empty trace,
// and main returns 1 only if at() fails to throw.
void print_here() {
  // The standard's own example of printing the current trace.
  std::cout << std::stacktrace::current() << '\n';
}

int main() {
  print_here();

  const std::stacktrace full = std::stacktrace::current();
  const std::stacktrace skipped = std::stacktrace::current(1);
  const std::stacktrace two = std::stacktrace::current(0, 2);
  std::cout << "frames: " << full.size() << ", skipping one: " << skipped.size()
            << ", at most two: " << two.size() << ", at most " << full.max_size() << '\n';
  assert(two.size() <= 2);
  assert(full.empty() == (full.size() == 0));

  for (const std::stacktrace_entry& entry : full) {
    std::cout << entry.description() << " in " << entry.source_file() << ':'
              << entry.source_line() << '\n';
  }
  for (auto it = full.rbegin(); it != full.rend(); ++it) std::cout << *it << '\n';
  for (std::size_t i = 0; i < full.size(); ++i) std::cout << i << "# " << full[i] << '\n';
  // An empty trace has no frame 0, and at(0) would throw outside the try block below.
  if (!full.empty()) std::cout << full.at(0) << '\n';
  try {
    (void)full.at(full.size());
    return 1;
  } catch (const std::out_of_range&) {
    std::cout << "at() past the end throws\n";
  }

  std::stacktrace copy = full;
  assert(copy == full);
  assert(!(copy < full) && !(copy != full));
  assert((full <=> copy) == 0);
  std::stacktrace other;
  // The two swaps cancel out: after the first, other holds the frames and copy is empty; the
  // second, the free function, puts them back.
  copy.swap(other);
  swap(copy, other);
  assert(other.empty() && copy == full);
  assert(std::hash<std::stacktrace>{}(copy) == std::hash<std::stacktrace>{}(full));
  const std::string text = std::to_string(full);
  std::cout << text << '\n';
  const std::allocator<std::stacktrace_entry> alloc = full.get_allocator();
  const std::stacktrace with_allocator = std::stacktrace::current(alloc);
  std::cout << "with an allocator: " << with_allocator.size() << " frames\n";
  return 0;
}
