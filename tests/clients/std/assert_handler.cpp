// SPDX-License-Identifier: MIT
// needs: print
// Written against C++23's <stacktrace>: an assertion handler that prints the
// failed condition, where it is, and the trace, with std::println.
#include <cstdio>
#include <print>
#include <source_location>
#include <stacktrace>

namespace check {

int failures = 0;

void failed(const char* condition, std::source_location where = std::source_location::current(),
            std::stacktrace trace = std::stacktrace::current(1)) {
  ++failures;
  std::println(stderr, "check failed: {} at {}:{}", condition, where.file_name(), where.line());
  std::println(stderr, "{}", trace);
}

}  // namespace check

#define CHECK(condition) ((condition) ? (void)0 : check::failed(#condition))

int main() {
  const int answer = 42;
  CHECK(answer == 42);
  CHECK(answer == 41);  // reported, and the program goes on
  std::println("{} check failed", check::failures);
  return check::failures == 1 ? 0 : 1;
}
