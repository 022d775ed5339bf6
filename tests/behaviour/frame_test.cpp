// SPDX-License-Identifier: MIT
// The frame value type: what callers build, copy, compare and hash in the
// header, never through the library.
#include <functional>
#include <set>
#include <unordered_set>

#include <gtest/gtest.h>

#include "quorvel/lorimet/frame.hpp"

namespace {

using quorvel::lorimet::frame;

// Elements of one array give two distinct, non-null addresses with a known order: a comes before
// b.
const int objects[3] = {};
const void* const a = &objects[0];
const void* const b = &objects[1];

static_assert(frame().empty(), "a default frame is empty");
static_assert(frame() == frame(nullptr), "an empty frame equals a frame of no entry");
static_assert(!std::is_convertible<const void*, frame>::value, "a frame is made explicitly");
static_assert(std::is_trivially_copyable<frame>::value, "a frame copies like its entry");
static_assert(std::is_nothrow_default_constructible<frame>::value, "");

TEST(frame, holds_its_entry) {
  EXPECT_EQ(frame(a).address(), a);
  EXPECT_FALSE(frame(a).empty());
  EXPECT_EQ(frame().address(), nullptr);
}

TEST(frame, compares_by_entry) {
  struct {
    frame x, y;
    // The expected lt comes from std::less on the raw pointers, because the language does not fix
    // where null sorts relative to an object's address.
    bool eq, lt;
  } const cases[] = {
      {frame(a), frame(a), true, false},
      {frame(a), frame(b), false, std::less<const void*>()(a, b)},
      {frame(b), frame(a), false, std::less<const void*>()(b, a)},
      {frame(), frame(a), false, std::less<const void*>()(nullptr, a)},
      {frame(), frame(), true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.x == c.y, c.eq);
    EXPECT_EQ(c.x != c.y, !c.eq);
    EXPECT_EQ(c.x < c.y, c.lt);
    // Swapping the operands lets one lt value serve all four orderings: for x = b, y = a it is
    // false, so a > b must be false, while b >= a and a <= b must hold.
    EXPECT_EQ(c.y > c.x, c.lt);
    EXPECT_EQ(c.x >= c.y, !c.lt);
    EXPECT_EQ(c.y <= c.x, !c.lt);
  }
}

TEST(frame, works_as_a_key) {
  const std::set<frame> ordered{frame(b), frame(a), frame(a), frame()};
  const std::unordered_set<frame> hashed{frame(b), frame(a), frame(a), frame()};
  // Four keys go in, but the second frame(a) is a duplicate, leaving a, b and the empty frame,
  // which is a valid key too.
  EXPECT_EQ(ordered.size(), 3u);
  EXPECT_EQ(hashed.size(), 3u);
  EXPECT_EQ(hashed.count(frame(a)), 1u);
  EXPECT_EQ(std::hash<frame>()(frame(a)), std::hash<const void*>()(a));
}

}  // namespace
