// SPDX-License-Identifier: MIT
// The trace type's own logic, over a scripted back-end that hands out frames
// (support/scripted_backend.cpp): capture in chunks from a fixed buffer, skip
// and depth, access, comparison, text in one call, dumps, streams, and what
// happens when its frames cannot be allocated.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/lorimet/io.hpp"
#include "support/scripted_backend.hpp"

// Allocation that can be made to fail, to see what a trace does then.
namespace {
std::atomic<bool> allocation_fails(false);

void* allocate(std::size_t size) {
  if (allocation_fails.load()) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using lorimet_tests::scripted_backend;
using quorvel::lorimet::frame;
using quorvel::lorimet::trace;
using call = scripted_backend::collect_call;

// The frames expected of a capture: the stack from `first`, `count` of them.
std::vector<frame> stack_frames(std::size_t first, std::size_t count) {
  std::vector<frame> frames;
  for (std::size_t i = first; i < first + count; ++i)
    frames.emplace_back(scripted_backend::entry(i));
  return frames;
}

TEST(trace_capture, takes_the_stack_in_chunks_without_its_own_frame) {
  struct {
    std::size_t depth, skip, max_depth;
    std::size_t first, count;  // of the stack, in the trace
    std::vector<call> calls;
  } const cases[] = {
      {0, 0, SIZE_MAX, 1, 0, {{1, 64}}},
      {11, 0, SIZE_MAX, 1, 10, {{1, 64}}},
      {150, 0, SIZE_MAX, 1, 149, {{1, 64}, {65, 64}, {129, 64}}},
      {129, 0, SIZE_MAX, 1, 128, {{1, 64}, {65, 64}, {129, 64}}},
      {150, 5, SIZE_MAX, 6, 144, {{6, 64}, {70, 64}, {134, 64}}},
      {150, 0, 10, 1, 10, {{1, 10}}},
      {150, 2, 70, 3, 70, {{3, 64}, {67, 6}}},
      {150, 0, 0, 1, 0, {}},
  };
  for (const auto& c : cases) {
    scripted_backend& backend = scripted_backend::with_stack(c.depth);
    const trace t = trace::current(c.skip, c.max_depth);
    const std::vector<frame> frames(t.begin(), t.end());
    EXPECT_EQ(frames, stack_frames(c.first, c.count)) << c.depth << " " << c.skip;
    EXPECT_EQ(backend.collect_calls, c.calls) << c.depth << " " << c.skip;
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

TEST(trace_dump, hands_over_the_entries) {
  scripted_backend& backend = scripted_backend::with_stack(3);
  const trace t = trace::current();
  int descriptor = 0;

  EXPECT_EQ(dump(t, "trace.txt"), 2u);
  EXPECT_EQ(backend.dumped,
            (std::vector<const void*>{scripted_backend::entry(1), scripted_backend::entry(2)}));
  EXPECT_EQ(dump(trace(), &descriptor), 0u);
  EXPECT_EQ(backend.dumped_to, &descriptor);
  EXPECT_TRUE(backend.dumped.empty());
}

// Frames that cannot be allocated give an empty trace and an empty dump, not
// an exception: both are noexcept.
TEST(trace_memory, a_failed_allocation_gives_nothing) {
  scripted_backend& backend = scripted_backend::with_stack(10);
  const trace before = trace::current();
  backend.dumped.reserve(16);

  allocation_fails = true;
  const trace during = trace::current();
  const std::size_t dumped = dump(before, "trace.txt");
  allocation_fails = false;

  EXPECT_TRUE(during.empty());
  EXPECT_EQ(dumped, 0u);
  EXPECT_TRUE(backend.dumped.empty());
  EXPECT_EQ(before.size(), 9u);
}

}  // namespace
