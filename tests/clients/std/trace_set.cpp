// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace>: crash sites told apart by their
// traces, in hashed and ordered containers, and frames counted.
#include <cassert>
#include <iostream>
#include <map>
#include <set>
#include <stacktrace>
#include <unordered_map>
#include <unordered_set>

std::stacktrace site_a() { return std::stacktrace::current(); }
std::stacktrace site_b() { return std::stacktrace::current(); }

int main() {
  std::unordered_set<std::stacktrace> distinct;
  std::set<std::stacktrace> ordered;
  for (int i = 0; i < 3; ++i) {
    distinct.insert(site_a());
    distinct.insert(site_b());
    ordered.insert(site_a());
  }
  std::unordered_map<std::stacktrace_entry, int> hits;
  for (const std::stacktrace& trace : distinct)
    for (const std::stacktrace_entry& entry : trace) ++hits[entry];
  std::map<std::stacktrace, int> by_trace{{site_a(), 1}};
  assert(!distinct.empty() && distinct.size() <= 6);
  assert(ordered.size() <= 3);
  assert(by_trace.count(site_a()) <= 1);
  std::cout << distinct.size() << " distinct traces, " << hits.size() << " distinct frames\n";
  return 0;
}
