// SPDX-License-Identifier: MIT
// Every operation gives its neutral result for every kind of argument, and
// never touches the memory it is pointed at: null pointers, pointers into
// pages that fault on any read (PROT_NONE) or on a write (guarded_page.hpp),
// and the caller's own arrays, with counts from 0 to SIZE_MAX.
#include <cstdint>
#include <new>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "quorvel/lorimet.hpp"
#include "guarded_page.hpp"

namespace {

namespace lorimet = quorvel::lorimet;
using lorimet_tests::guarded_page;

// Where the pointer arguments point.
enum class memory {
  null,       // null pointers, and a frame nothing was captured into
  no_access,  // a page that faults on any read or write
  read_only,  // a page that faults on any write
  ordinary,   // the caller's writable arrays, holding known values
};

const char* name_of(memory m) {
  switch (m) {
    case memory::null:
      return "null";
    case memory::no_access:
      return "no_access";
    case memory::read_only:
      return "read_only";
    case memory::ordinary:
      return "ordinary";
  }
  return "?";
}

// How GoogleTest prints a case's parameter: by name, not as bytes.
void PrintTo(memory m, std::ostream* os) { *os << name_of(m); }

const std::size_t counts[] = {0, 1, 64, SIZE_MAX};

constexpr std::size_t entry_count = 64;

const void* known_entry(std::size_t i) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x1000 + 16 * i));
}

// The arrays and the frame a caller owns, filled with known values.
struct caller_memory {
  const void* entries[entry_count];
  lorimet::frame frames[entry_count];
  char path[16];

  caller_memory() : path("trace.txt") {
    for (std::size_t i = 0; i < entry_count; ++i) {
      entries[i] = known_entry(i);
      frames[i] = lorimet::frame(known_entry(i));
    }
  }
  bool unchanged() const {
    for (std::size_t i = 0; i < entry_count; ++i) {
      if (entries[i] != known_entry(i) || frames[i].address() != known_entry(i)) return false;
    }
    return std::string(path) == "trace.txt";
  }
};

class neutral_results : public ::testing::TestWithParam<std::tuple<memory, std::size_t>> {
 protected:
  void SetUp() override {
    switch (std::get<0>(GetParam())) {
      case memory::null:
        return;  // every pointer stays null, the frame stays empty
      case memory::ordinary:
        point_into(&local_);
        return;
      case memory::no_access:
      case memory::read_only:
        point_into(new (page_.data()) caller_memory());
        page_.protect(std::get<0>(GetParam()) == memory::no_access
                          ? guarded_page::access::none
                          : guarded_page::access::read_only);
        return;
    }
  }

  void point_into(caller_memory* m) {
    static_assert(sizeof(caller_memory) < 4096, "fits in one page");
    buffer_ = m->entries;
    entries_ = m->entries;
    frames_ = m->frames;
    object_ = m->frames;
    handle_ = m->entries;
    path_ = m->path;
  }

  guarded_page page_;
  caller_memory local_;
  lorimet::frame empty_frame_;
  const void** buffer_ = nullptr;
  const void* const* entries_ = nullptr;
  const lorimet::frame* frames_ = nullptr;
  const lorimet::frame* object_ = &empty_frame_;
  void* handle_ = nullptr;
  const char* path_ = nullptr;
};

TEST_P(neutral_results, every_operation) {
  const std::size_t n = std::get<1>(GetParam());

  EXPECT_EQ(object_->name(), "");
  EXPECT_EQ(object_->source_file(), "");
  EXPECT_EQ(object_->source_line(), 0u);
  EXPECT_EQ(lorimet::to_string(*object_), "");
  EXPECT_EQ(lorimet::detail::to_string(frames_, n), "");
  EXPECT_EQ(lorimet::detail::this_thread_frames::collect(buffer_, n, n), 0u);
  EXPECT_EQ(lorimet::detail::this_thread_frames::collect(buffer_, 0, n), 0u);
  EXPECT_EQ(lorimet::detail::dump(handle_, entries_, n), 0u);
  EXPECT_EQ(lorimet::detail::dump(path_, entries_, n), 0u);
  EXPECT_EQ(quorvel_lorimet_impl_return_nullptr(), nullptr);

  EXPECT_TRUE(local_.unchanged());
  if (std::get<0>(GetParam()) == memory::read_only) {
    EXPECT_TRUE(page_.at_start<caller_memory>()->unchanged());
  }
}

INSTANTIATE_TEST_SUITE_P(table, neutral_results,
                         ::testing::Combine(::testing::Values(memory::null, memory::no_access,
                                                              memory::read_only, memory::ordinary),
                                            ::testing::ValuesIn(counts)),
                         [](const ::testing::TestParamInfo<neutral_results::ParamType>& info) {
                           const std::size_t n = std::get<1>(info.param);
                           return std::string(name_of(std::get<0>(info.param))) + "_count_" +
                                  (n == SIZE_MAX ? std::string("max") : std::to_string(n));
                         });

// Returned strings are the caller's: changing one changes no later result.
TEST(returned_strings, are_the_callers_own) {
  const lorimet::frame f(known_entry(1));
  const lorimet::frame fs[] = {f, f};
  struct {
    const char* what;
    std::string (*call)(const lorimet::frame&, const lorimet::frame*);
  } const cases[] = {
      {"name", [](const lorimet::frame& x, const lorimet::frame*) { return x.name(); }},
      {"source_file",
       [](const lorimet::frame& x, const lorimet::frame*) { return x.source_file(); }},
      {"to_string(frame)",
       [](const lorimet::frame& x, const lorimet::frame*) { return lorimet::to_string(x); }},
      {"to_string(frames, n)",
       [](const lorimet::frame&, const lorimet::frame* xs) {
         return lorimet::detail::to_string(xs, 2);
       }},
  };
  for (const auto& c : cases) {
    std::string first = c.call(f, fs);
    first.append(1000, 'x');  // past any small-string buffer
    first[0] = 'y';
    EXPECT_EQ(c.call(f, fs), "") << c.what;
    EXPECT_EQ(c.call(f, fs).size(), 0u) << c.what;
  }
}

}  // namespace
