// SPDX-License-Identifier: MIT
// The trace type's own logic, over a scripted back-end that hands out frames
// (scripted_backend.cpp): capture in growing requests, skip and depth
// (to past the top of the stack), a back-end that reports too much, access,
// comparison (ordering and hashing), text in one call, dumps, streams, an
// empty entry's answers, and memory: none for a dump, even under an
// allocator that fails, and when captured frames cannot be allocated, an
// empty trace that gives back all it took, also for a block of exactly the
// frames it holds. Streamed traces and entries are compared with their
// to_string() streamed under the same width, fill and adjustfield.
#include <cstdint>
#include <functional>
#include <iomanip>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/lorimet/io.hpp"
#include "capture_memory_cases.hpp"
#include "counted_memory.hpp"
#include "scripted_backend.hpp"

namespace {

using lorimet_tests::counted_memory;
using lorimet_tests::scripted_backend;
using quorvel::lorimet::frame;
using quorvel::lorimet::stacktrace_entry;
using quorvel::lorimet::trace;
using call = scripted_backend::collect_call;

// A native handle of the platform that the back-end sees as 7: a file
// descriptor, or a HANDLE on Windows.
#if defined(_WIN32)
void* const handle = reinterpret_cast<void*>(std::intptr_t{7});
#else
const int handle = 7;
#endif

// The frames expected of a capture: the stack from `first`, `count` of them.
std::vector<frame> stack_frames(std::size_t first, std::size_t count) {
  std::vector<frame> frames;
  for (std::size_t i = first; i < first + count; ++i)
    frames.emplace_back(scripted_backend::entry(i));
  return frames;
}

// The first request fills a buffer on the stack; each later one asks for as
// many frames as the trace already holds, so that a back-end that walks the
// stack from the top on every request is called a number of times that grows
// with the logarithm of the depth, and walks a number of frames that grows
// with the depth itself.
TEST(trace_capture, takes_the_stack_in_growing_requests_without_its_own_frame) {
  const std::size_t max = SIZE_MAX;
  struct {
    std::size_t depth, skip, max_depth, overreport;
    std::size_t first, count;  // of the stack, in the trace
    std::vector<call> calls;
  } const cases[] = {
      {0, 0, max, 0, 1, 0, {{1, 64}}},
      {11, 0, max, 0, 1, 10, {{1, 64}}},
      {150, 0, max, 0, 1, 149, {{1, 64}, {65, 64}, {129, 128}}},
      {129, 0, max, 0, 1, 128, {{1, 64}, {65, 64}, {129, 128}}},
      {150, 5, max, 0, 6, 144, {{6, 64}, {70, 64}, {134, 128}}},
      {1000, 0, max, 0, 1, 999, {{1, 64}, {65, 64}, {129, 128}, {257, 256}, {513, 512}}},
      {150, 0, 10, 0, 1, 10, {{1, 10}}},
      {150, 2, 70, 0, 3, 70, {{3, 64}, {67, 6}}},
      {150, 0, 0, 0, 1, 0, {}},
      // A skip past the top of any stack gives nothing, and no request wraps
      // around to the top.
      {150, max, max, 0, 0, 0, {}},
      {150, max - 1, max, 0, 0, 0, {{max, 64}}},
      // A back-end that reports more than it was asked for: no more is taken.
      {150, 0, max, 10, 1, 149, {{1, 64}, {65, 64}, {129, 128}}},
      {150, 0, 5, 10, 1, 5, {{1, 5}}},
  };
  for (const auto& c : cases) {
    scripted_backend& backend = scripted_backend::with_stack(c.depth);
    backend.overreport = c.overreport;
    const trace t = trace::current(c.skip, c.max_depth);
    const std::vector<frame> frames(t.begin(), t.end());
    EXPECT_EQ(frames, stack_frames(c.first, c.count))
        << c.depth << " " << c.skip << " " << c.max_depth << " " << c.overreport;
    EXPECT_EQ(backend.collect_calls, c.calls)
        << c.depth << " " << c.skip << " " << c.max_depth << " " << c.overreport;
  }
}

TEST(trace_access, indexes_iterates_and_checks_bounds) {
  scripted_backend::with_stack(4);
  const trace t = trace::current();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_FALSE(t.empty());
  EXPECT_EQ(t[0].address(), scripted_backend::entry(1));
  EXPECT_EQ(t.at(2).address(), scripted_backend::entry(3));
  EXPECT_EQ(&t[0], t.data());
  EXPECT_EQ(t.end() - t.begin(), 3);
  EXPECT_EQ(*t.rbegin(), t[2]);
  EXPECT_THROW(t.at(3), std::out_of_range);
}

TEST(trace_compare, shorter_first_then_frame_by_frame) {
  scripted_backend::with_stack(4);
  const trace three = trace::current();
  const trace two = trace::current(0, 2);
  const trace two_later = trace::current(1, 2);
  const trace copy = three;

  EXPECT_EQ(copy, three);
  EXPECT_NE(two, two_later);
  EXPECT_LT(two, three);  // shorter first, though its frames are not smaller
  EXPECT_LT(two, two_later);
  EXPECT_GT(three, two_later);
  EXPECT_LE(two, two);
  EXPECT_GE(three, copy);
  EXPECT_EQ(std::hash<trace>()(copy), std::hash<trace>()(three));
  EXPECT_EQ((std::set<trace>{three, two, two_later, copy}.size()), 3u);
}

TEST(trace_text, is_one_call_of_the_back_end) {
  scripted_backend& backend = scripted_backend::with_stack(3);
  const trace t = trace::current();
  const std::string expected = "frame 4112\nframe 4128\n";  // 0x1010, 0x1020

  EXPECT_EQ(to_string(t), expected);
  EXPECT_EQ(backend.to_string_calls, 1);

  std::ostringstream out;
  out << t << t[0];
  EXPECT_EQ(out.str(), expected + "frame 4112");
}

// Streamed, a trace or an entry is `os << to_string(x)`: padded to the
// stream's width with its fill, on the side adjustfield says, and the width
// then reset, whether its text is empty or not.
TEST(trace_text, streams_as_its_text_does) {
  scripted_backend::with_stack(3);
  const trace captured = trace::current();
  const trace empty;
  struct {
    std::streamsize width;
    std::ios_base::fmtflags adjust;
    std::string expected_trace, expected_empty, expected_entry;
  } const cases[] = {
      {0, std::ios_base::right, "frame 4112\nframe 4128\n", "", "frame 4112"},
      {6, std::ios_base::right, "frame 4112\nframe 4128\n", "******", "frame 4112"},
      {25, std::ios_base::right, "***frame 4112\nframe 4128\n", "*************************",
       "***************frame 4112"},
      {13, std::ios_base::left, "frame 4112\nframe 4128\n", "*************", "frame 4112***"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    out.fill('*');
    out.setf(c.adjust, std::ios_base::adjustfield);
    out << "[" << std::setw(static_cast<int>(c.width)) << captured << 42 << "]";
    out << "[" << std::setw(static_cast<int>(c.width)) << empty << 42 << "]";
    out << "[" << std::setw(static_cast<int>(c.width)) << captured[0] << 42 << "]";
    EXPECT_EQ(out.str(), "[" + c.expected_trace + "42][" + c.expected_empty + "42][" +
                             c.expected_entry + "42]")
        << "width " << c.width;
    EXPECT_EQ(out.width(), 0);
    // The same as streaming the text itself.
    std::ostringstream as_text;
    as_text.fill('*');
    as_text.setf(c.adjust, std::ios_base::adjustfield);
    as_text << "[" << std::setw(static_cast<int>(c.width)) << to_string(captured) << 42 << "]";
    as_text << "[" << std::setw(static_cast<int>(c.width)) << to_string(empty) << 42 << "]";
    as_text << "[" << std::setw(static_cast<int>(c.width)) << to_string(captured[0]) << 42 << "]";
    EXPECT_EQ(out.str(), as_text.str());
  }
}

// An entry that holds no frame answers its queries, its text and its stream
// itself, "" and 0, with no call of the back-end; an entry that holds one
// asks the back-end, once. A frame's own operations ask the back-end for
// every frame, an empty one too.
TEST(trace_entry, an_empty_one_answers_without_the_back_end) {
  scripted_backend& backend = scripted_backend::with_stack(3);
  const stacktrace_entry captured = trace::current()[0];  // 0x1010
  const stacktrace_entry none;
  struct {
    const char* what;
    std::string (*ask)(const stacktrace_entry&);
    std::string of_none, of_captured;
  } const cases[] = {
      {"description()", [](const stacktrace_entry& e) { return e.description(); }, "",
       "function_4112"},
      {"source_file()", [](const stacktrace_entry& e) { return e.source_file(); }, "",
       "scripted.cpp"},
      {"source_line()", [](const stacktrace_entry& e) { return std::to_string(e.source_line()); },
       "0", "258"},
      {"to_string()", [](const stacktrace_entry& e) { return to_string(e); }, "", "frame 4112"},
      {"operator<<",
       [](const stacktrace_entry& e) {
         std::ostringstream out;
         out << e;
         return out.str();
       },
       "", "frame 4112"},
  };
  for (const auto& c : cases) {
    backend.frame_calls = 0;
    EXPECT_EQ(c.ask(none), c.of_none) << c.what;
    EXPECT_EQ(backend.frame_calls, 0) << c.what;
    EXPECT_EQ(c.ask(captured), c.of_captured) << c.what;
    EXPECT_EQ(backend.frame_calls, 1) << c.what;
  }
  const frame& empty_frame = none;
  backend.frame_calls = 0;
  EXPECT_EQ(empty_frame.name(), "function_0");
  EXPECT_EQ(empty_frame.source_file(), "scripted.cpp");
  EXPECT_EQ(empty_frame.source_line(), 1u);
  EXPECT_EQ(to_string(empty_frame), "frame 0");
  EXPECT_EQ(backend.frame_calls, 4);
}

TEST(trace_dump, hands_over_the_entries) {
  scripted_backend& backend = scripted_backend::with_stack(3);
  const trace t = trace::current();

  EXPECT_EQ(dump(t, "trace.txt"), 2u);
  EXPECT_EQ(backend.dumped,
            (std::vector<const void*>{scripted_backend::entry(1), scripted_backend::entry(2)}));
  EXPECT_EQ(dump(trace(), handle), 0u);
  EXPECT_EQ(backend.dumped_to, reinterpret_cast<void*>(std::intptr_t{7}));
  EXPECT_TRUE(backend.dumped.empty());
}

// A trace keeps one block of exactly its frames, however many requests the
// capture took and however much room they needed on the way.
TEST(trace_memory, keeps_exactly_what_it_holds) {
  for (const std::size_t depth : {2, 64, 65, 66, 129, 1000, 65607}) {
    scripted_backend::with_stack(depth);
    const std::size_t before = counted_memory::held;
    const std::size_t allocations = counted_memory::allocations;
    {
      const trace t = trace::current();
      EXPECT_EQ(t.size(), depth - 1);
      EXPECT_EQ(counted_memory::held - before, (depth - 1) * sizeof(frame)) << depth;
      const trace copy = t;
      EXPECT_EQ(counted_memory::held - before, 2 * (depth - 1) * sizeof(frame)) << depth;
    }
    EXPECT_EQ(counted_memory::held, before) << depth;
    EXPECT_GT(counted_memory::allocations, allocations);
  }
}

// Frames that cannot be allocated give an empty trace, not an exception:
// current() is noexcept. The same cases run in a program built without
// exceptions (trace_without_exceptions.cpp). A dump allocates nothing at
// all, so that a crash handler can write one: the back-end is handed the
// trace's own frames.
TEST(trace_memory, capture_without_memory_is_empty_and_gives_back_what_it_took) {
  for (const auto& c : lorimet_tests::capture_memory_cases) {
    scripted_backend::with_stack(c.depth);
    const std::size_t before = counted_memory::held;
    counted_memory::successes_left = c.successes;
    const trace t = trace::current();
    counted_memory::successes_left = counted_memory::unlimited;
    EXPECT_TRUE(t.empty()) << c.depth << " " << c.successes;
    EXPECT_EQ(counted_memory::held, before) << c.depth << " " << c.successes;
  }
}

TEST(trace_memory, dump_needs_none) {
  scripted_backend& backend = scripted_backend::with_stack(10);
  const trace before = trace::current();
  backend.dumped.reserve(16);  // so that the scripted dump need not allocate

  counted_memory::successes_left = 0;
  const std::size_t allocations = counted_memory::allocations;
  const std::size_t to_path = dump(before, "trace.txt");
  const void* path = backend.dumped_to;
  const std::size_t to_handle = dump(before, handle);
  const std::size_t dump_allocations = counted_memory::allocations - allocations;
  counted_memory::successes_left = counted_memory::unlimited;

  EXPECT_EQ(dump_allocations, 0u);
  EXPECT_EQ(to_path, 9u);
  EXPECT_STREQ(static_cast<const char*>(path), "trace.txt");
  EXPECT_EQ(to_handle, 9u);
  EXPECT_EQ(backend.dumped_to, reinterpret_cast<void*>(std::intptr_t{7}));
  std::vector<const void*> expected;
  for (const frame& f : before) expected.push_back(f.address());
  EXPECT_EQ(backend.dumped, expected);
  EXPECT_EQ(before.size(), 9u);
}

}  // namespace
