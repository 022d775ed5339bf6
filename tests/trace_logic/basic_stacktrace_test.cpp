// SPDX-License-Identifier: MIT
// basic_stacktrace over allocators other than std::allocator, and the
// standard's names for the trace types, over the scripted back-end: frames
// come from the trace's allocator and go back to the one they came from,
// construction, assignment and swap follow the allocator's propagation
// traits, and a pmr trace takes its frames from its memory resource.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "quorvel/lorimet/stacktrace.hpp"
#include "counted_memory.hpp"
#include "scripted_backend.hpp"

namespace {

namespace lorimet = quorvel::lorimet;
using lorimet::stacktrace_entry;
using lorimet_tests::counted_memory;
using lorimet_tests::scripted_backend;

static_assert(std::is_same<lorimet::stacktrace, lorimet::trace>::value, "");
static_assert(std::is_base_of<lorimet::frame, stacktrace_entry>::value, "an entry is a frame");
static_assert(std::is_same<decltype(stacktrace_entry().source_line()), std::uint_least32_t>::value,
              "the standard's type of line");
static_assert(std::is_same<stacktrace_entry::native_handle_type, void*>::value, "");
static_assert(!std::is_base_of<std::allocator<stacktrace_entry>, lorimet::stacktrace>::value,
              "the allocator is no base of a trace");
static_assert(sizeof(lorimet::stacktrace) == 2 * sizeof(void*), "std::allocator takes no room");

// Blocks each allocator (by its id) handed out and has not had back.
std::map<int, std::set<const void*>> blocks;

// A stateful allocator: instances with different ids are unequal. Whether it
// propagates on copy assignment, move assignment and swap is its parameter.
template <typename T, bool Propagates>
struct tagged_allocator {
  using value_type = T;
  using propagate_on_container_copy_assignment = std::integral_constant<bool, Propagates>;
  using propagate_on_container_move_assignment = std::integral_constant<bool, Propagates>;
  using propagate_on_container_swap = std::integral_constant<bool, Propagates>;
  template <typename U>
  struct rebind {
    using other = tagged_allocator<U, Propagates>;
  };
  int id;
  explicit tagged_allocator(int i) : id(i) {}
  template <typename U>
  tagged_allocator(const tagged_allocator<U, Propagates>& o) : id(o.id) {}
  T* allocate(std::size_t n) {
    T* p = std::allocator<T>().allocate(n);
    blocks[id].insert(p);
    return p;
  }
  void deallocate(T* p, std::size_t n) {
    // Given back to an allocator that did not hand it out: a fault.
    EXPECT_EQ(blocks[id].erase(p), 1u) << "block given back to allocator " << id;
    std::allocator<T>().deallocate(p, n);
  }
  friend bool operator==(const tagged_allocator& a, const tagged_allocator& b) { return a.id == b.id; }
  friend bool operator!=(const tagged_allocator& a, const tagged_allocator& b) { return a.id != b.id; }
};

template <typename Trace>
bool held_by(const Trace& t, int id) {
  return t.get_allocator().id == id && (t.empty() || blocks[id].count(t.data()) == 1);
}

template <bool Propagates>
void copies_moves_and_swaps_with_the_right_allocator() {
  using alloc = tagged_allocator<stacktrace_entry, Propagates>;
  using trace = lorimet::basic_stacktrace<alloc>;
  blocks.clear();
  scripted_backend::with_stack(6);
  {
    const trace five = trace::current(alloc(1));
    ASSERT_EQ(five.size(), 5u);
    EXPECT_TRUE(held_by(five, 1));

    const trace copied(five);
    const trace copied_into(five, alloc(2));
    EXPECT_TRUE(held_by(copied, 1) && held_by(copied_into, 2));
    EXPECT_TRUE(copied == five && copied_into == five);

    trace source = trace::current(alloc(1));
    const stacktrace_entry* frames = source.data();
    const trace moved(std::move(source));
    EXPECT_EQ(moved.data(), frames);  // taken, not copied
    trace other_source = trace::current(alloc(1));
    const trace moved_into(std::move(other_source), alloc(3));
    EXPECT_TRUE(held_by(moved_into, 3) && moved_into == five);  // copied: allocators differ

    // Assigned and swapped across allocators: the allocator follows only
    // where it propagates, and frames are always held by the trace's own.
    trace assigned(alloc(4));
    assigned = five;
    EXPECT_TRUE(held_by(assigned, Propagates ? 1 : 4) && assigned == five);
    trace move_assigned = trace::current(1, alloc(5));
    trace from = trace::current(alloc(1));
    move_assigned = std::move(from);
    EXPECT_TRUE(held_by(move_assigned, Propagates ? 1 : 5) && move_assigned == five);
    if (Propagates) {
      trace a = trace::current(alloc(6));
      trace b = trace::current(2, alloc(7));
      swap(a, b);
      EXPECT_TRUE(held_by(a, 7) && held_by(b, 6));
      EXPECT_EQ(a.size(), 3u);
      EXPECT_EQ(b.size(), 5u);
    }
  }
  for (const auto& allocator : blocks) EXPECT_TRUE(allocator.second.empty()) << allocator.first;
}

TEST(basic_stacktrace, copies_moves_and_swaps_with_the_right_allocator) {
  copies_moves_and_swaps_with_the_right_allocator<false>();
  copies_moves_and_swaps_with_the_right_allocator<true>();
}

#if defined(QUORVEL_LORIMET_TESTS_PMR)
// A pmr trace's frames come from its resource, and from nowhere else; it
// compares with a trace of another allocator frame by frame.
TEST(basic_stacktrace, pmr_frames_come_from_the_resource) {
  scripted_backend::with_stack(100);
  alignas(std::max_align_t) unsigned char buffer[4096];
  std::pmr::monotonic_buffer_resource resource(buffer, sizeof buffer,
                                               std::pmr::null_memory_resource());
  const std::size_t allocations = counted_memory::allocations;
  const lorimet::pmr::stacktrace t = lorimet::pmr::stacktrace::current(&resource);
  EXPECT_EQ(counted_memory::allocations, allocations);
  EXPECT_EQ(t.size(), 99u);
  EXPECT_EQ(t.get_allocator().resource(), &resource);
  const auto* first = reinterpret_cast<const unsigned char*>(t.data());
  EXPECT_TRUE(first >= buffer && first + 99 * sizeof(stacktrace_entry) <= buffer + sizeof buffer);
  EXPECT_TRUE(t == lorimet::stacktrace::current());
  EXPECT_FALSE(t != lorimet::stacktrace::current());
  EXPECT_TRUE(lorimet::stacktrace::current(1) < t);
}
#endif

}  // namespace
