// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace>: an exception type that carries the
// trace of where it was thrown, printed where it is caught.
#include <cassert>
#include <iostream>
#include <stacktrace>
#include <stdexcept>
#include <string>
#include <utility>

class traced_error : public std::runtime_error {
 public:
  explicit traced_error(const std::string& what,
                        std::stacktrace trace = std::stacktrace::current(1))
      : std::runtime_error(what), trace_(std::move(trace)) {}
  const std::stacktrace& trace() const noexcept { return trace_; }

 private:
  std::stacktrace trace_;
};

[[noreturn]] void parse(const std::string& input) { throw traced_error("cannot parse '" + input + "'"); }

int main() {
  try {
    parse("x=");
  } catch (const traced_error& e) {
    std::cerr << "error: " << e.what() << '\n' << e.trace() << '\n';
    const traced_error copy = e;
    assert(copy.trace() == e.trace());
    return 0;
  }
  return 1;
}
