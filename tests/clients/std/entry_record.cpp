// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace>: entries copied into a program's own
// record, whose line is the standard's std::uint_least32_t (brace-initialised,
// so that a wider type does not compile), the deepest line found with
// std::max, and a handle type of the program's own built from
// native_handle(), as code written against MSVC's library (whose
// native_handle_type is void*) builds it.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <stacktrace>
#include <string>
#include <vector>

struct record {
  std::string function;
  std::string file;
  std::uint_least32_t line;
};

struct own_handle {
  explicit own_handle(void* p) : address(p) {}
  void* address;
};

int main() {
  const std::stacktrace t = std::stacktrace::current();
  std::vector<record> records;
  std::vector<own_handle> handles;
  std::uint_least32_t deepest = 0;
  for (const std::stacktrace_entry& e : t) {
    records.push_back(record{e.description(), e.source_file(), e.source_line()});
    deepest = std::max(deepest, e.source_line());
    handles.push_back(own_handle(e.native_handle()));
  }
  static_assert(std::is_same_v<decltype(std::stacktrace_entry().source_line()), std::uint_least32_t>);
  static_assert(std::is_same_v<std::stacktrace_entry::native_handle_type, void*>);
  assert(records.size() == t.size() && handles.size() == t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    assert(records[i].line == t[i].source_line() && records[i].line <= deepest);
    assert(handles[i].address == t[i].native_handle());
  }
  return 0;
}
