// SPDX-License-Identifier: MIT
// quorvel/lorimet/trace.hpp: a captured stack trace, the facility's public
// face: C++23's std::basic_stacktrace, and `trace`, its std::allocator form.
//
//   trace t = trace::current();     // this thread's frames, innermost first
//   for (const frame& f : t) ...    // random access, over frame
//   std::string text = to_string(t);
//   dump(t, "crash.trace");         // the frame entries, to a file
//
// Header-only, over the library's operations: capture goes through
// detail::this_thread_frames::collect, text through one call of
// detail::to_string, dumps through detail::dump. Linking the null form makes
// every trace empty at no more than the cost of those calls; the header-only
// form (export.hpp) at no cost at all; linking another back-end with the same
// exports makes them real, with no change to the caller.
//
// Contract:
//   - basic_stacktrace<Allocator> has the members of the standard's, with
//     allocator-aware construction, assignment and swap as the standard
//     containers have them; its frames are held in one block from its
//     allocator, of exactly as many frames as it holds. `trace` is
//     basic_stacktrace<std::allocator<frame>>.
//   - current() never throws. It asks the back-end for at most 64 frames into
//     a buffer on its own stack first, and when nothing is captured (always,
//     in the null form) it allocates nothing and returns an empty trace.
//     While the back-end fills all it was asked for, it asks again for as
//     many frames as it holds: a back-end that walks the stack from the top
//     on every request walks a number of frames that grows linearly with the
//     depth. The trace it returns keeps a block of exactly its frames.
//   - A skip that reaches past the top of the stack gives an empty trace. No
//     more frames are taken than were asked for, whatever count the back-end
//     reports.
//   - With std::allocator, capture takes memory from ::operator new's
//     non-throwing form and returns an empty trace when there is none.
//     Another allocator is asked as it asks to be: one that throws ends the
//     program there (current() is noexcept). Nothing here depends on whether
//     a translation unit has exceptions: every inline function has one
//     definition, whatever a unit's setting.
//   - dump() allocates nothing: it hands the back-end the trace's own frames,
//     which are laid out as an array of frame entries (a frame is a
//     standard-layout class whose one member is its entry, of the entry's size
//     and alignment; each frame is pointer-interconvertible with its entry).
//     So it can be called from a crash or signal handler. It writes to a path
//     or to what is a native handle of the platform: a file descriptor (int)
//     where there are descriptors, a HANDLE on Windows; nothing else converts
//     to either, and dump(t, nullptr) does not compile.
//   - operator[] has a precondition (the index is below size()) and throws
//     nothing, and is not noexcept, as std::basic_stacktrace's is not: a
//     function with a precondition is left free to report its violation.
//     at() reports an index out of range as the standard library's own
//     containers do (std::out_of_range, through the standard library's
//     function for it).
//   - A trace is a value: copying copies its frames. Traces compare equal
//     when they hold the same frames; they order as std::stacktrace does,
//     shorter first, then frame by frame: from C++20 on with operator<=>
//     (std::strong_ordering) and ==, before with the six operators.
//   - Everything else that cannot allocate is noexcept; nothing here keeps
//     state or makes a system call of its own.
#ifndef QUORVEL_LORIMET_TRACE_HPP
#define QUORVEL_LORIMET_TRACE_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "quorvel/lorimet/capture.hpp"
#include "quorvel/lorimet/export.hpp"
#include "quorvel/lorimet/frame.hpp"

// Linked, current() keeps a frame of its own, which it leaves out of the
// trace. Header-only, nothing is captured, and nothing keeps it out of line.
#if defined(QUORVEL_LORIMET_HEADER_ONLY)
#define QUORVEL_LORIMET_NOINLINE
#elif defined(_MSC_VER)
#define QUORVEL_LORIMET_NOINLINE __declspec(noinline)
#elif defined(__GNUC__) || defined(__clang__)
#define QUORVEL_LORIMET_NOINLINE __attribute__((noinline))
#else
#define QUORVEL_LORIMET_NOINLINE
#endif

namespace quorvel {
namespace lorimet {
QUORVEL_LORIMET_FORM_BEGIN

namespace detail {

// A frame is its frame entry and nothing else, so that an array of frames is
// an array of entries: what the back-end is handed to fill and to write.
static_assert(std::is_standard_layout<frame>::value && sizeof(frame) == sizeof(const void*) &&
                  alignof(frame) == alignof(const void*) &&
                  std::is_trivially_copyable<frame>::value,
              "a frame must be laid out as its one frame entry");
inline const void** entries_of(frame* frames) noexcept {
  return reinterpret_cast<const void**>(frames);
}
inline const void* const* entries_of(const frame* frames) noexcept {
  return reinterpret_cast<const void* const*>(frames);
}

// At most `wanted` of what the back-end says it stored.
inline std::size_t taken(std::size_t stored, std::size_t wanted) noexcept {
  return stored < wanted ? stored : wanted;
}

// Reports an index out of range through the standard library's own function
// for it, which its containers call too: it throws std::out_of_range whatever
// the calling unit's exception setting (and where the standard library is
// built to abort instead, aborts). A `throw` here would not compile without
// exceptions, and anything else would give units two definitions.
[[noreturn]] inline void index_out_of_range() {
#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
  std::__throw_out_of_range("quorvel::lorimet::basic_stacktrace::at");
#elif defined(_MSVC_STL_VERSION) || defined(_CPPLIB_VER)
  std::_Xout_of_range("quorvel::lorimet::basic_stacktrace::at");
#else
  (void)std::string().substr(1);  // out of range: throws std::out_of_range
  std::abort();
#endif
}

// Whether an allocator's instances are all equal (allocator_traits has it
// from C++17 on).
template <typename A, typename = void>
struct always_equal : std::is_empty<A> {};
template <typename A>
struct always_equal<A, typename std::conditional<true, void, typename A::is_always_equal>::type>
    : A::is_always_equal {};

// Where a trace's block of frames comes from: its allocator. With
// std::allocator, straight from ::operator new, whose non-throwing form lets
// a capture see that there is no memory with or without exceptions; the
// block is given back to ::operator delete, as std::allocator would give it.
template <typename Allocator>
struct frame_memory {
  using traits = std::allocator_traits<Allocator>;
  static frame* allocate(Allocator& a, std::size_t n) { return traits::allocate(a, n); }
  // Without exceptions there is no failure to see here: an allocator that
  // throws ends a noexcept caller, one that returns null is heard.
  static frame* allocate_or_null(Allocator& a, std::size_t n) noexcept { return allocate(a, n); }
  static void deallocate(Allocator& a, frame* p, std::size_t n) noexcept { traits::deallocate(a, p, n); }
};
template <>
struct frame_memory<std::allocator<frame>> {
  static frame* allocate(std::allocator<frame>&, std::size_t n) {
    return static_cast<frame*>(::operator new(n * sizeof(frame)));
  }
  static frame* allocate_or_null(std::allocator<frame>&, std::size_t n) noexcept {
    return static_cast<frame*>(::operator new(n * sizeof(frame), std::nothrow));
  }
  static void deallocate(std::allocator<frame>&, frame* p, std::size_t) noexcept { ::operator delete(p); }
};

// The allocator, held as a base where it is empty, so that it takes no room.
template <typename Allocator, bool = std::is_empty<Allocator>::value && !__is_final(Allocator)>
struct allocator_holder : private Allocator {
  explicit allocator_holder(const Allocator& a) noexcept : Allocator(a) {}
  Allocator& allocator() noexcept { return *this; }
  const Allocator& allocator() const noexcept { return *this; }
};
template <typename Allocator>
struct allocator_holder<Allocator, false> {
  explicit allocator_holder(const Allocator& a) noexcept : allocator_(a) {}
  Allocator& allocator() noexcept { return allocator_; }
  const Allocator& allocator() const noexcept { return allocator_; }

 private:
  Allocator allocator_;
};

}  // namespace detail

template <typename Allocator>
class basic_stacktrace : private detail::allocator_holder<Allocator> {
  using holder = detail::allocator_holder<Allocator>;
  using memory = detail::frame_memory<Allocator>;
  using traits = std::allocator_traits<Allocator>;
  static_assert(std::is_same<typename traits::value_type, frame>::value,
                "the allocator of a basic_stacktrace allocates frames");

 public:
  using value_type = frame;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = frame&;
  using const_reference = const frame&;
  using const_iterator = const frame*;
  using iterator = const_iterator;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  using reverse_iterator = const_reverse_iterator;
  using allocator_type = Allocator;

  // The calling thread's frames, innermost first, after leaving out the
  // innermost `skip` (counted from the caller of current()), and at most
  // `max_depth` of them; held in memory from `alloc`.
  QUORVEL_LORIMET_NOINLINE static basic_stacktrace current(
      const allocator_type& alloc = allocator_type()) noexcept {
    return capture(0, SIZE_MAX, alloc);
  }
  QUORVEL_LORIMET_NOINLINE static basic_stacktrace current(
      size_type skip, const allocator_type& alloc = allocator_type()) noexcept {
    return capture(skip, SIZE_MAX, alloc);
  }
  QUORVEL_LORIMET_NOINLINE static basic_stacktrace current(
      size_type skip, size_type max_depth, const allocator_type& alloc = allocator_type()) noexcept {
    return capture(skip, max_depth, alloc);
  }

  // An empty trace.
  basic_stacktrace() noexcept(std::is_nothrow_default_constructible<allocator_type>::value)
      : holder(allocator_type()) {}
  explicit basic_stacktrace(const allocator_type& alloc) noexcept : holder(alloc) {}

  basic_stacktrace(const basic_stacktrace& other)
      : holder(traits::select_on_container_copy_construction(other.allocator())) {
    copy_frames(other);
  }
  basic_stacktrace(basic_stacktrace&& other) noexcept : holder(other.allocator()) {
    take_frames(other);
  }
  basic_stacktrace(const basic_stacktrace& other, const allocator_type& alloc) : holder(alloc) {
    copy_frames(other);
  }
  basic_stacktrace(basic_stacktrace&& other, const allocator_type& alloc) : holder(alloc) {
    if (allocator() == other.allocator())
      take_frames(other);
    else
      copy_frames(other);
  }

  basic_stacktrace& operator=(const basic_stacktrace& other) {
    if (this == &other) return *this;
    // Frames go back to the allocator they came from before it is replaced.
    if (traits::propagate_on_container_copy_assignment::value && !(allocator() == other.allocator()))
      release();
    copy_allocator(other, typename traits::propagate_on_container_copy_assignment());
    if (size_ == other.size_) {
      if (size_ != 0) std::memcpy(static_cast<void*>(frames_), other.frames_, size_ * sizeof(frame));
    } else {
      basic_stacktrace copy(other, allocator());
      release();
      take_frames(copy);
    }
    return *this;
  }
  basic_stacktrace& operator=(basic_stacktrace&& other) noexcept(
      traits::propagate_on_container_move_assignment::value || detail::always_equal<Allocator>::value) {
    if (this == &other) return *this;
    if (traits::propagate_on_container_move_assignment::value || allocator() == other.allocator()) {
      release();
      move_allocator(other, typename traits::propagate_on_container_move_assignment());
      take_frames(other);
    } else {
      *this = static_cast<const basic_stacktrace&>(other);
    }
    return *this;
  }

  ~basic_stacktrace() { release(); }

  allocator_type get_allocator() const noexcept { return allocator(); }

  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  size_type max_size() const noexcept {
    const size_type most = traits::max_size(allocator());
    const size_type addressable = static_cast<size_type>(PTRDIFF_MAX) / sizeof(frame);
    return most < addressable ? most : addressable;
  }

  const_iterator begin() const noexcept { return frames_; }
  const_iterator end() const noexcept { return frames_ + size_; }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }
  const_reverse_iterator crend() const noexcept { return rend(); }

  // The frames as an array; null for an empty trace.
  const frame* data() const noexcept { return frames_; }

  // Precondition: i < size(). Throws nothing; not noexcept (see above).
  const_reference operator[](size_type i) const { return frames_[i]; }
  const_reference at(size_type i) const {
    if (i >= size_) detail::index_out_of_range();
    return frames_[i];
  }

  void swap(basic_stacktrace& other) noexcept(
      traits::propagate_on_container_swap::value || detail::always_equal<Allocator>::value) {
    swap_allocator(other, typename traits::propagate_on_container_swap());
    std::swap(frames_, other.frames_);
    std::swap(size_, other.size_);
  }

  template <typename Other>
  friend bool operator==(const basic_stacktrace& a, const basic_stacktrace<Other>& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
#if defined(QUORVEL_LORIMET_THREE_WAY)
  template <typename Other>
  friend std::strong_ordering operator<=>(const basic_stacktrace& a,
                                          const basic_stacktrace<Other>& b) noexcept {
    if (a.size() != b.size()) return a.size() <=> b.size();
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  }
#else
  template <typename Other>
  friend bool operator!=(const basic_stacktrace& a, const basic_stacktrace<Other>& b) noexcept {
    return !(a == b);
  }
  template <typename Other>
  friend bool operator<(const basic_stacktrace& a, const basic_stacktrace<Other>& b) noexcept {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
  }
  template <typename Other>
  friend bool operator>(const basic_stacktrace& a, const basic_stacktrace<Other>& b) noexcept {
    return b < a;
  }
  template <typename Other>
  friend bool operator<=(const basic_stacktrace& a, const basic_stacktrace<Other>& b) noexcept {
    return !(b < a);
  }
  template <typename Other>
  friend bool operator>=(const basic_stacktrace& a, const basic_stacktrace<Other>& b) noexcept {
    return !(a < b);
  }
#endif

 private:
  static basic_stacktrace capture(size_type skip, size_type max_depth,
                                  const allocator_type& alloc) noexcept {
    basic_stacktrace captured(alloc);
    // Past the top of any stack: current()'s own frame, which is left out,
    // would make it one more.
    if (skip == SIZE_MAX) return captured;
    const size_type first = skip + 1;
    const void* entries[64];
    // Parenthesised: <windows.h> may have made min a macro.
    size_type wanted = (std::min)(sizeof entries / sizeof *entries, max_depth);
    if (wanted == 0) return captured;
    size_type stored =
        detail::taken(detail::this_thread_frames::collect(entries, first, wanted), wanted);
    if (stored == 0) return captured;
    if (!captured.hold(stored, 0)) return captured;
    std::memcpy(static_cast<void*>(captured.frames_), entries, stored * sizeof(frame));
    captured.size_ = stored;
    // The back-end filled all it was asked for: ask again, for as many as the
    // trace holds, after those it holds, into a block with room for them.
    while (stored == wanted) {
      const size_type held = captured.size_;
      if (held > SIZE_MAX - first) break;  // past the top of any stack
      wanted = (std::min)((std::min)(held, max_depth - held), captured.max_size() - held);
      if (wanted == 0) break;
      if (!captured.hold(held + wanted, held)) return captured;
      stored = detail::taken(
          detail::this_thread_frames::collect(detail::entries_of(captured.frames_ + held),
                                              first + held, wanted),
          wanted);
      captured.size_ = held + wanted;
      // Keep what it holds, not the room it had: one block of exactly its
      // frames.
      if (stored != wanted && !captured.hold(held + stored, held + stored)) return captured;
    }
    return captured;
  }

  // Moves the first `keep` frames into a new block of `count`, and gives the
  // old block (of size_ frames) back; false, with nothing held, where the
  // allocator has no memory.
  bool hold(size_type count, size_type keep) noexcept {
    frame* block = memory::allocate_or_null(allocator(), count);
    if (block == nullptr) {
      release();
      return false;
    }
    if (keep != 0) std::memcpy(static_cast<void*>(block), frames_, keep * sizeof(frame));
    release();
    frames_ = block;
    size_ = keep;
    return true;
  }

  void copy_frames(const basic_stacktrace& other) {
    if (other.size_ == 0) return;
    frames_ = memory::allocate(allocator(), other.size_);
    size_ = other.size_;
    std::memcpy(static_cast<void*>(frames_), other.frames_, size_ * sizeof(frame));
  }
  void take_frames(basic_stacktrace& other) noexcept {
    frames_ = other.frames_;
    size_ = other.size_;
    other.frames_ = nullptr;
    other.size_ = 0;
  }
  void release() noexcept {
    if (frames_ != nullptr) memory::deallocate(allocator(), frames_, size_);
    frames_ = nullptr;
    size_ = 0;
  }

  void copy_allocator(const basic_stacktrace& other, std::true_type) noexcept {
    allocator() = other.allocator();
  }
  void copy_allocator(const basic_stacktrace&, std::false_type) noexcept {}
  void move_allocator(basic_stacktrace& other, std::true_type) noexcept {
    allocator() = std::move(other.allocator());
  }
  void move_allocator(basic_stacktrace&, std::false_type) noexcept {}
  void swap_allocator(basic_stacktrace& other, std::true_type) noexcept {
    using std::swap;
    swap(allocator(), other.allocator());
  }
  void swap_allocator(basic_stacktrace&, std::false_type) noexcept {}

  using holder::allocator;

  frame* frames_ = nullptr;
  size_type size_ = 0;
};

// A trace whose frames come from std::allocator: C++23's std::stacktrace.
using trace = basic_stacktrace<std::allocator<frame>>;

template <typename Allocator>
void swap(basic_stacktrace<Allocator>& a, basic_stacktrace<Allocator>& b) noexcept(noexcept(a.swap(b))) {
  a.swap(b);
}

// The trace as text, one frame a line; empty in the null form. One call of
// the library's detail::to_string.
template <typename Allocator>
std::string to_string(const basic_stacktrace<Allocator>& t) noexcept {
  return detail::to_string(t.data(), t.size());
}

// Writes the trace's frame entries to the file at `path`; returns how many
// it wrote (0 in the null form, which opens and writes nothing).
template <typename Allocator>
std::size_t dump(const basic_stacktrace<Allocator>& t, const char* path) noexcept {
  return detail::dump(path, detail::entries_of(t.data()), t.size());
}

#if defined(_WIN32)
// Writes the trace's frame entries to a HANDLE (a void*, and nothing that
// merely converts to one: not a FILE*, not the address of a variable).
template <typename Allocator, typename Handle,
          typename std::enable_if<std::is_same<Handle, void*>::value, int>::type = 0>
std::size_t dump(const basic_stacktrace<Allocator>& t, Handle handle) noexcept {
  return detail::dump(handle, detail::entries_of(t.data()), t.size());
}
#else
// Writes the trace's frame entries to a file descriptor.
template <typename Allocator>
std::size_t dump(const basic_stacktrace<Allocator>& t, int descriptor) noexcept {
  return detail::dump(reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)),
                      detail::entries_of(t.data()), t.size());
}
#endif

// A null pointer names neither a path nor a handle: dump(t, nullptr) is
// refused with this message, rather than left ambiguous.
template <typename Allocator, typename Null = std::nullptr_t>
std::size_t dump(const basic_stacktrace<Allocator>&, std::nullptr_t) noexcept {
  static_assert(!std::is_same<Null, std::nullptr_t>::value,
                "dump(trace, nullptr) names neither a path nor a handle: pass a path "
                "(const char*) or a handle");
  return 0;
}

QUORVEL_LORIMET_FORM_END
}  // namespace lorimet
}  // namespace quorvel

namespace std {
template <typename Allocator>
struct hash<quorvel::lorimet::basic_stacktrace<Allocator>> {
  std::size_t operator()(const quorvel::lorimet::basic_stacktrace<Allocator>& t) const noexcept {
    std::size_t h = t.size();
    for (const quorvel::lorimet::frame& f : t) {
      h ^= hash<quorvel::lorimet::frame>()(f) + static_cast<std::size_t>(0x9e3779b97f4a7c15ULL) +
           (h << 6) + (h >> 2);
    }
    return h;
  }
};
}  // namespace std

#endif  // QUORVEL_LORIMET_TRACE_HPP
