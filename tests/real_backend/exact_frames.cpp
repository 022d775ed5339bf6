// SPDX-License-Identifier: MIT
// Exact frames under a real back-end (backend.cpp): the first frame of
// current() is the function that called it, current(n) starts n frames
// further out (current(0, 1) holds that one frame; 100 frames of one
// function deep, past the first request of 64, all 100 come first), and no
// frame of the trace type's own appears, for trace and
// stacktrace and a trace of an allocator of the program's own, in each form
// of current(). Frames are named by dladdr() (the program is linked with
// -rdynamic): a return address lies within the function that made the call.
// And an empty entry answers "" and 0 itself, where the back-end, asked
// about a frame of no address, names it; an entry of a frame asks it.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "quorvel/lorimet/stacktrace.hpp"

namespace lorimet = quorvel::lorimet;

#if defined(__clang__)
#define TEST_FUNCTION extern "C" __attribute__((noinline, visibility("default")))
#else
#define TEST_FUNCTION extern "C" __attribute__((noinline, noipa, visibility("default")))
#endif

// Outside the anonymous namespace: its trace's current() has a name that
// dladdr() can give, so that a frame of it is seen for what it is.
namespace exact_frames {

template <typename T>
struct own_allocator {
  using value_type = T;
  own_allocator() = default;
  template <typename U>
  own_allocator(const own_allocator<U>&) {}
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
  friend bool operator==(own_allocator, own_allocator) { return true; }
  friend bool operator!=(own_allocator, own_allocator) { return false; }
};

}  // namespace exact_frames

namespace {

using exact_frames::own_allocator;
using own_trace = lorimet::basic_stacktrace<own_allocator<lorimet::stacktrace_entry>>;

// The name of the function a frame's return address lies in.
std::string function_of(const lorimet::frame& f) {
  Dl_info info;
  if (f.address() == nullptr ||
      dladdr(static_cast<const char*>(f.address()) - 1, &info) == 0 || info.dli_sname == nullptr)
    return "?";
  return info.dli_sname;
}

// What each capture saw: its size, and its first frames' functions.
struct seen {
  std::size_t size = 0;
  std::string first, second;
  bool own_frame = false;  // a frame of the trace type's own
};

template <typename Trace>
seen look(const Trace& t) {
  seen s;
  s.size = t.size();
  if (t.size() > 0) s.first = function_of(t[0]);
  if (t.size() > 1) s.second = function_of(t[1]);
  for (const auto& f : t)
    if (function_of(f).find("basic_stacktrace") != std::string::npos) s.own_frame = true;
  return s;
}

seen last;

}  // namespace

// Each captures in one form of current(), and looks at the trace before it
// returns (the trace's destructor runs after the call, which is therefore
// never a tail call).
TEST_FUNCTION int capture_trace() { last = look(lorimet::trace::current()); return 1; }
TEST_FUNCTION int capture_stacktrace() { last = look(lorimet::stacktrace::current()); return 1; }
TEST_FUNCTION int capture_own() { last = look(own_trace::current()); return 1; }
TEST_FUNCTION int capture_with_allocator() {
  last = look(lorimet::trace::current(std::allocator<lorimet::stacktrace_entry>()));
  return 1;
}
TEST_FUNCTION int capture_skip_1() { last = look(lorimet::stacktrace::current(1)); return 1; }
TEST_FUNCTION int capture_own_skip_1() { last = look(own_trace::current(1, own_allocator<lorimet::stacktrace_entry>())); return 1; }
TEST_FUNCTION int capture_depth_1() { last = look(lorimet::trace::current(0, 1)); return 1; }
TEST_FUNCTION int capture_own_depth_1() { last = look(own_trace::current(0, 1)); return 1; }

// Calls `inner` from a frame of its own.
TEST_FUNCTION int call_from_outer(int (*inner)()) { return inner() + 1; }

// 100 frames of itself, then a capture: more than the first request's 64.
volatile int calls_returned = 0;
TEST_FUNCTION int recurse(int depth) {
  if (depth > 1) {
    const int r = recurse(depth - 1);
    calls_returned = calls_returned + 1;  // after the call: no tail call, no loop
    return r;
  }
  const lorimet::trace t = lorimet::trace::current();
  int mine = 0;
  while (static_cast<std::size_t>(mine) < t.size() && function_of(t[static_cast<std::size_t>(mine)]) == "recurse")
    ++mine;
  last = look(t);
  return mine;
}

// The description of frame 0 of a capture here.
TEST_FUNCTION const char* describe_here() {
  static std::string description;
  const lorimet::stacktrace t = lorimet::stacktrace::current();
  description = t.empty() ? "" : t[0].description();
  return description.c_str();
}

int main() {
  struct {
    const char* name;
    int (*capture)();
    std::size_t size_at_most;  // 0: any
    const char* first;         // the function of frame 0
  } const cases[] = {
      {"trace::current()", capture_trace, 0, "capture_trace"},
      {"stacktrace::current()", capture_stacktrace, 0, "capture_stacktrace"},
      {"basic_stacktrace<own>::current()", capture_own, 0, "capture_own"},
      {"trace::current(alloc)", capture_with_allocator, 0, "capture_with_allocator"},
      {"stacktrace::current(1)", capture_skip_1, 0, "call_from_outer"},
      {"basic_stacktrace<own>::current(1, alloc)", capture_own_skip_1, 0, "call_from_outer"},
      {"trace::current(0, 1)", capture_depth_1, 1, "capture_depth_1"},
      {"basic_stacktrace<own>::current(0, 1)", capture_own_depth_1, 1, "capture_own_depth_1"},
  };
  int failures = 0;
  for (const auto& c : cases) {
    last = seen();
    call_from_outer(c.capture);
    const bool ok = last.size != 0 && last.first == c.first && !last.own_frame &&
                    (c.size_at_most == 0 || last.size <= c.size_at_most) &&
                    (c.size_at_most == 1 || last.second != "");
    std::printf("%-42s %zu frames, frame 0 in %s, frame 1 in %s%s: %s\n", c.name, last.size,
                last.first.c_str(), last.second.c_str(), last.own_frame ? ", a frame of the trace type" : "",
                ok ? "ok" : "WRONG");
    if (!ok) ++failures;
  }
  const int mine = recurse(100);
  const bool deep = mine == 100 && !last.own_frame && last.size > 100;
  std::printf("%-42s %zu frames, the first %d in recurse%s: %s\n", "100 deep", last.size, mine,
              last.own_frame ? ", a frame of the trace type" : "", deep ? "ok" : "WRONG");
  if (!deep) ++failures;

  const lorimet::stacktrace_entry none;
  const std::string named = lorimet::frame().name();
  const std::string here = describe_here();
  const bool answered = none.description().empty() && none.source_file().empty() &&
                        none.source_line() == 0 && to_string(none).empty() && !named.empty() &&
                        here.find("describe_here") != std::string::npos;
  std::printf("%-42s \"%s\", \"%s\", %u, \"%s\" (the back-end names no frame \"%s\", frame 0 here \"%s\"): %s\n",
              "an empty entry", none.description().c_str(), none.source_file().c_str(),
              static_cast<unsigned>(none.source_line()), to_string(none).c_str(), named.c_str(),
              here.c_str(), answered ? "ok" : "WRONG");
  if (!answered) ++failures;
  return failures == 0 ? 0 : 1;
}
