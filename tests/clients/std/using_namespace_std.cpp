// SPDX-License-Identifier: MIT
// Written against C++23's <stacktrace> as code under `using namespace std;`
// is: every name unqualified, to_string and operator<< found for a trace and
// an entry as for a number, and traces kept in a pool through
// pmr::stacktrace, beside the pmr::polymorphic_allocator they are made with.
#include <array>
#include <cassert>
#include <cstddef>
#include <iostream>
#include <memory_resource>
#include <sstream>
#include <stacktrace>
#include <string>
#include <unordered_set>
#include <vector>

using namespace std;

string where_we_are() { return to_string(stacktrace::current()); }

int main() {
  array<byte, 16384> buffer;
  pmr::monotonic_buffer_resource pool(buffer.data(), buffer.size(), pmr::null_memory_resource());
  const pmr::polymorphic_allocator<stacktrace_entry> in_pool(&pool);
  pmr::vector<pmr::stacktrace> traces(&pool);
  traces.push_back(pmr::stacktrace::current(in_pool));
  traces.push_back(pmr::stacktrace::current(1, in_pool));
  const basic_stacktrace<pmr::polymorphic_allocator<stacktrace_entry>> copy(traces.front(), in_pool);
  assert(copy == traces.front());
  for (const pmr::stacktrace& t : traces) assert(t.get_allocator() == in_pool);

  const stacktrace on_heap = stacktrace::current();
  const unordered_set<stacktrace> seen{on_heap, on_heap};
  assert(seen.size() == 1);
  for (const stacktrace_entry& entry : on_heap) {
    ostringstream streamed;
    streamed << entry;
    assert(streamed.str() == to_string(entry));
    cout << entry.description() << " in " << entry.source_file() << ':' << entry.source_line() << '\n';
  }
  const stacktrace_entry none;
  assert(!none);
  ostringstream streamed;
  streamed << none;
  assert(streamed.str() == to_string(none));
  cout << to_string(on_heap.size()) << " frames, " << to_string(traces.size()) << " in the pool\n"
       << where_we_are() << '\n'
       << on_heap << '\n';
  return 0;
}
