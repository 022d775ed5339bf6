// SPDX-License-Identifier: MIT
// The public trace type over the null form: every capture is empty, and
// every use of it is the neutral one: streamed, an empty text, padded to a
// width set with its fill and adjustfield, and the width used up.
#include <functional>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "quorvel/lorimet.hpp"
#include "quorvel/lorimet/io.hpp"

namespace {

using quorvel::lorimet::trace;

static_assert(std::is_nothrow_default_constructible<trace>::value, "");
static_assert(
    noexcept(trace::current()) && noexcept(trace::current(1)) && noexcept(trace::current(1, 2)),
    "capture never throws");
static_assert(noexcept(to_string(trace())) && noexcept(dump(trace(), "path")), "");
// Indexing has a precondition, so it is not noexcept, as std::stacktrace's is
// not; it throws nothing.
static_assert(!noexcept(std::declval<const trace&>()[0]), "");

TEST(trace, every_capture_is_empty) {
  const trace captured[] = {trace::current(),     trace::current(0),
                            trace::current(3),    trace::current(0, 0),
                            trace::current(0, 1), trace::current(SIZE_MAX, SIZE_MAX)};
  for (const trace& t : captured) {
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.begin(), t.end());
    EXPECT_EQ(t.rbegin(), t.rend());
    EXPECT_EQ(t.data(), nullptr);
    EXPECT_GT(t.max_size(), 0u);
    EXPECT_EQ(t, trace());
    EXPECT_FALSE(t < trace());
    EXPECT_EQ(std::hash<trace>()(t), std::hash<trace>()(trace()));
    EXPECT_THROW(t.at(0), std::out_of_range);
    EXPECT_EQ(to_string(t), "");
    EXPECT_EQ(dump(t, "trace.txt"), 0u);
#if defined(_WIN32)
    EXPECT_EQ(dump(t, static_cast<void*>(nullptr)), 0u);
#else
    EXPECT_EQ(dump(t, 1), 0u);
#endif
  }
}

// Streamed, an empty trace or frame is an empty text: nothing where no width
// is set, padding to the width with the fill where one is, and the width
// then reset, as `os << std::string()` does.
TEST(trace, streams_as_an_empty_text) {
  struct {
    std::streamsize width;
    std::ios_base::fmtflags adjust;
    const char* expected;
  } const cases[] = {
      {0, std::ios_base::right, "[42][42]"},
      {5, std::ios_base::right, "[.....42][.....42]"},
      {3, std::ios_base::left, "[...42][...42]"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    out.fill('.');
    out.setf(c.adjust, std::ios_base::adjustfield);
    out << "[" << std::setw(static_cast<int>(c.width)) << trace::current() << 42 << "]";
    out << "[" << std::setw(static_cast<int>(c.width)) << quorvel::lorimet::frame(&out) << 42 << "]";
    EXPECT_EQ(out.str(), c.expected) << "width " << c.width;
    EXPECT_EQ(out.width(), 0);
    EXPECT_TRUE(out.good());
  }
}

}  // namespace
