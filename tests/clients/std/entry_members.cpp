// SPDX-License-Identifier: MIT
// needs: format
// Written against C++23's <stacktrace>: std::stacktrace_entry on its own,
// from its constexpr default to formatting with a width.
#include <cassert>
#include <format>
#include <functional>
#include <iostream>
#include <map>
#include <stacktrace>
#include <string>
#include <unordered_map>

// Takes std::stacktrace_entry through constant evaluation, use as a key, text and formatting. The
// captured entries go through an ordered and a hashed map, so both comparison and hash are needed.
// A default entry then goes through the same formatting, where its text may be empty.
constexpr std::stacktrace_entry no_entry;
static_assert(!no_entry, "a default entry is empty");
static_assert(no_entry == std::stacktrace_entry{});
static_assert(std::is_nothrow_copy_constructible_v<std::stacktrace_entry>);

int main() {
  const std::stacktrace trace = std::stacktrace::current();
  std::map<std::stacktrace_entry, int> seen;
  std::unordered_map<std::stacktrace_entry, std::string> names;
  for (const std::stacktrace_entry& entry : trace) {
    assert(entry);
    ++seen[entry];
    names[entry] = entry.description();
    // The width applies to the entry's whole text, which is padded but not cut when longer than
    // 40.
    std::cout << std::format("{:<40}|{:>8}|", entry, entry.source_line()) << '\n';
    std::cout << std::format("{}", entry.native_handle()) << '\n';
    assert(std::to_string(entry) == std::format("{}", entry));
  }
  const std::stacktrace_entry e;
  assert(std::to_string(e) == std::format("{}", e));
  std::cout << std::format("[{:*^20}]", e) << '\n';
  // The inner braces take the width from the next argument, 10. An empty text gives ten spaces
  // between two brackets, 12 characters.
  const std::string padded = std::format("[{:>{}}]", e, 10);
  assert(padded.size() == std::to_string(e).size() + 12 || std::to_string(e).size() > 10);
  assert((e <=> std::stacktrace_entry{}) == 0);
  std::cout << "hash " << std::hash<std::stacktrace_entry>{}(e) << '\n';
  return 0;
}
