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
//   - A class derived from a trace finds none of its private names: all it
//     holds is one member of an unlikely name, and its allocator is held
//     there, not as a base.
//   - basic_stacktrace<Allocator> has the members of the standard's, with
//     allocator-aware construction, assignment and swap as the standard
//     containers have them; its frames are held in one block from its
//     allocator, of exactly as many entries as it holds (stacktrace_entry,
//     frame.hpp). `trace` is
//     basic_stacktrace<std::allocator<stacktrace_entry>>.
//   - current() throws nothing of its own (see below for an allocator that
//     throws in a unit without exceptions). Frame 0 of its trace is the
//     function that called it, at every optimisation level; current(n) starts n frames
//     further out; no frame of this header's is in a trace (current() calls
//     the back-end itself, and is never inlined: exactly its own frame lies
//     between its caller and collect(), which it skips). It asks the back-end
//     for at most 64 frames into a buffer on its own stack first, and when
//     nothing is captured (always, in the null form) it allocates nothing and
//     returns an empty trace. While the back-end fills all it was asked for,
//     it asks again for as many frames as it holds: a back-end that walks the
//     stack from the top on every request walks a number of frames that
//     grows linearly with the depth. The trace it returns keeps a block of
//     exactly its frames.
//   - A skip that reaches past the top of the stack gives an empty trace. No
//     more frames are taken than were asked for, whatever count the back-end
//     reports.
//   - With std::allocator, capture takes memory from ::operator new's
//     non-throwing form and returns an empty trace when there is none.
//     Another allocator is asked as it asks to be; where it throws (or
//     returns null), current() gives back what it took and returns an empty
//     trace. In a unit built without exceptions nothing catches: what an
//     allocator throws there leaves current() (GCC and Clang do not make
//     noexcept end the program in such a unit), and the memory it took is
//     lost. A program of both kinds of unit needs unwind tables in those
//     without exceptions (GCC's and Clang's default on x86-64 and AArch64)
//     for current() to catch: inline code of its allocator may be theirs.
//   - No inline function here has two definitions, whatever a unit's
//     exception setting: current() is a template whose one parameter, with a
//     default, is the unit's setting (QUORVEL_LORIMET_EXCEPTIONS), so a unit
//     with exceptions and one without call two different functions, and
//     only the former catches; everything else reads the same in both.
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
//     at() throws std::out_of_range for an index out of range, through code
//     compiled into the standard library, alike in every unit.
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
#include <cstdlib>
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

// current() is the one frame of this header between its caller and the
// back-end: it is never inlined into its caller (nor split or cloned, which
// GCC's noipa also rules out), and it calls collect() itself, so that exactly
// one frame, its own, lies between the caller and collect() at every
// optimisation level. Header-only, nothing is captured, and nothing keeps it
// out of line.
#if defined(QUORVEL_LORIMET_HEADER_ONLY)
#define QUORVEL_LORIMET_NOINLINE
#elif defined(_MSC_VER)
#define QUORVEL_LORIMET_NOINLINE __declspec(noinline)
#elif defined(__GNUC__) && !defined(__clang__) && defined(__has_attribute)
#if __has_attribute(noipa)
#define QUORVEL_LORIMET_NOINLINE __attribute__((noinline, noipa))
#else
#define QUORVEL_LORIMET_NOINLINE __attribute__((noinline))
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define QUORVEL_LORIMET_NOINLINE __attribute__((noinline))
#else
#define QUORVEL_LORIMET_NOINLINE
#endif

// 1 where this unit is compiled with exceptions, else 0: the default of
// current()'s template parameter, which makes current<1> (it catches what an
// allocator throws) and current<0> (nothing to catch with) two functions, so
// that the linker, keeping one definition of each, never gives a unit the
// other setting's. This is all in the headers that depends on the setting.
// It is the compiler's setting, never a unit's choice: the same noexcept
// function compiled with exceptions and without them does not behave alike.
#if defined(__cpp_exceptions) || defined(_CPPUNWIND) || (defined(__EXCEPTIONS) && !defined(__clang__))
#define QUORVEL_LORIMET_EXCEPTIONS 1
#else
#define QUORVEL_LORIMET_EXCEPTIONS 0
#endif

namespace quorvel {
namespace lorimet {
QUORVEL_LORIMET_FORM_BEGIN

// C++23's std::stacktrace_entry, what a trace holds: a frame (derived from
// it, adding no member data, so laid out as its entry), whose source_line()
// is the standard's std::uint_least32_t (frame::source_line, the library's
// export, stays a std::size_t).
//
// The standard's queries (description(), source_file(), source_line()), and
// to_string(), operator<< (io.hpp) and std::formatter (stacktrace.hpp) of an
// entry, answer an empty entry themselves: it holds no frame, so there is
// nothing to describe, and its text is "" and its line 0 whatever back-end
// is linked, with no call. Of an entry that holds a frame, each is the
// frame's, the back-end's answer. A frame's own operations (name(),
// source_file(), source_line(), to_string(const frame&)) are the back-end's
// for every frame, an empty one too.
class stacktrace_entry : public frame {
 public:
  constexpr stacktrace_entry() noexcept : frame() {}
  constexpr explicit stacktrace_entry(const void* address) noexcept : frame(address) {}
  constexpr stacktrace_entry(frame f) noexcept : frame(f) {}  // NOLINT: a frame is an entry

  std::string description() const noexcept { return empty() ? std::string() : frame::name(); }
  std::string source_file() const noexcept { return empty() ? std::string() : frame::source_file(); }
  // frame::source_line(), as the standard's type (a line past its range,
  // which no source file has, is its greatest value).
  std::uint_least32_t source_line() const noexcept {
    const std::size_t line = empty() ? 0 : frame::source_line();
    return line > UINT_LEAST32_MAX ? static_cast<std::uint_least32_t>(UINT_LEAST32_MAX)
                                   : static_cast<std::uint_least32_t>(line);
  }
};

// An entry as one line of text: "" for an empty entry, with no call;
// otherwise its frame's to_string(), the library's export.
inline std::string to_string(const stacktrace_entry& entry) noexcept {
  return entry.empty() ? std::string() : to_string(static_cast<const frame&>(entry));
}

namespace detail {

// A trace's entry is a frame and its entry and nothing else, so that an array
// of them is an array of entries: what the back-end is handed to fill and to
// write.
static_assert(std::is_standard_layout<stacktrace_entry>::value &&
                  sizeof(stacktrace_entry) == sizeof(const void*) &&
                  alignof(stacktrace_entry) == alignof(const void*) &&
                  std::is_trivially_copyable<stacktrace_entry>::value,
              "a trace's entry must be laid out as its one frame entry");
inline const void** entries_of(stacktrace_entry* frames) noexcept {
  return reinterpret_cast<const void**>(frames);
}
inline const void* const* entries_of(const stacktrace_entry* frames) noexcept {
  return reinterpret_cast<const void* const*>(frames);
}

// At most `wanted` of what the back-end says it stored.
inline std::size_t taken(std::size_t stored, std::size_t wanted) noexcept {
  return stored < wanted ? stored : wanted;
}

// Reports an index out of range with std::out_of_range, through a function
// compiled into the standard library, whose one definition throws whatever
// the calling unit's exception setting: no inline function of the standard
// library whose body changes with it (libc++'s __throw_out_of_range does), and
// no `throw`, which does not compile without exceptions.
[[noreturn]] inline void index_out_of_range() {
#if defined(_LIBCPP_VERSION)
  // libc++'s compiled std::stoul: out of range, it throws std::out_of_range.
  (void)std::stoul(std::string("99999999999999999999999999999999"));
  std::abort();
#elif defined(__GLIBCXX__)
  // Declared in libstdc++'s headers alike in every mode, defined in its
  // library.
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

// Where a trace's block of entries comes from: its allocator. With
// std::allocator, straight from ::operator new, whose non-throwing form lets
// a capture see that there is no memory with or without exceptions; the
// block is given back to ::operator delete, as std::allocator would give it.
template <typename Allocator>
struct frame_memory {
  using traits = std::allocator_traits<Allocator>;
  static stacktrace_entry* allocate(Allocator& a, std::size_t n) { return traits::allocate(a, n); }
  // What the allocator throws goes on to current(), which catches it where
  // the unit has exceptions; one that returns null is heard.
  static stacktrace_entry* allocate_or_null(Allocator& a, std::size_t n) {
    return allocate(a, n);
  }
  static void deallocate(Allocator& a, stacktrace_entry* p, std::size_t n) noexcept {
    traits::deallocate(a, p, n);
  }
};
template <>
struct frame_memory<std::allocator<stacktrace_entry>> {
  static stacktrace_entry* allocate(std::allocator<stacktrace_entry>&, std::size_t n) {
    return static_cast<stacktrace_entry*>(::operator new(n * sizeof(stacktrace_entry)));
  }
  static stacktrace_entry* allocate_or_null(std::allocator<stacktrace_entry>&, std::size_t n) noexcept {
    return static_cast<stacktrace_entry*>(::operator new(n * sizeof(stacktrace_entry), std::nothrow));
  }
  static void deallocate(std::allocator<stacktrace_entry>&, stacktrace_entry* p, std::size_t) noexcept {
    ::operator delete(p);
  }
};

// The allocator, held as a base where it is empty, so that it takes no room.
// It is a base of this, which a trace holds as a member: never a base of the
// trace.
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

// All that a trace holds, and all it does with it: its one member, so that a
// class derived from a trace finds none of these names.
template <typename Allocator>
struct trace_frames : allocator_holder<Allocator> {
  using traits = std::allocator_traits<Allocator>;
  using memory = frame_memory<Allocator>;

  explicit trace_frames(const Allocator& a) noexcept : allocator_holder<Allocator>(a) {}
  using allocator_holder<Allocator>::allocator;

  std::size_t max_size() const noexcept {
    const std::size_t most = traits::max_size(this->allocator());
    const std::size_t addressable = static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(stacktrace_entry);
    return most < addressable ? most : addressable;
  }

  // Moves the first `keep` entries into a new block of `count`, and gives
  // the old block (of size entries) back; false, with nothing held, where the
  // allocator has no memory. Where it throws instead, the old block is still
  // held, of size entries.
  bool hold(std::size_t count, std::size_t keep) {
    stacktrace_entry* block = memory::allocate_or_null(this->allocator(), count);
    if (block == nullptr) {
      release();
      return false;
    }
    if (keep != 0) std::memcpy(static_cast<void*>(block), frames, keep * sizeof(stacktrace_entry));
    release();
    frames = block;
    size = keep;
    return true;
  }
  void copy(const trace_frames& other) {
    if (other.size == 0) return;
    frames = memory::allocate(this->allocator(), other.size);
    size = other.size;
    std::memcpy(static_cast<void*>(frames), other.frames, size * sizeof(stacktrace_entry));
  }
  void take(trace_frames& other) noexcept {
    frames = other.frames;
    size = other.size;
    other.frames = nullptr;
    other.size = 0;
  }
  void release() noexcept {
    if (frames != nullptr) memory::deallocate(this->allocator(), frames, size);
    frames = nullptr;
    size = 0;
  }
  void copy_allocator(const trace_frames& other, std::true_type) noexcept {
    this->allocator() = other.allocator();
  }
  void copy_allocator(const trace_frames&, std::false_type) noexcept {}
  void move_allocator(trace_frames& other, std::true_type) noexcept {
    this->allocator() = std::move(other.allocator());
  }
  void move_allocator(trace_frames&, std::false_type) noexcept {}
  void swap_allocator(trace_frames& other, std::true_type) noexcept {
    using std::swap;
    swap(this->allocator(), other.allocator());
  }
  void swap_allocator(trace_frames&, std::false_type) noexcept {}

  stacktrace_entry* frames = nullptr;
  std::size_t size = 0;
};

// One capture, as a run of requests to the back-end, each made by current()
// itself (so that the frames between its caller and the back-end are always
// exactly its own): while `wanted` is not 0, current() asks collect() for
// `wanted` entries into `buffer`, after skipping `first` counted from
// current(), and hands took() what it stored.
//
// The first request goes to a buffer of 64 on current()'s stack, and when
// nothing is captured (always, in the null form) nothing is allocated. While
// the back-end fills all it was asked for, the next asks for as many as the
// trace holds, after those, into a block with room for them; the trace
// keeps a block of exactly its entries. Whenever the allocator is called,
// the trace's block and size are a block and the count it was allocated
// with, so that where it throws, giving that back leaves nothing behind.
template <typename Allocator>
struct capture_request {
  capture_request(trace_frames<Allocator>& into, std::size_t skip, std::size_t max_depth) noexcept
      : into_(into), max_depth_(max_depth) {
    // Past the top of any stack: current()'s own frame, which is left out,
    // would make it one more.
    if (skip == SIZE_MAX) return;
    skipped_ = first = skip + 1;
    buffer = entries_;
    // Parenthesised: <windows.h> may have made min a macro.
    wanted = (std::min)(sizeof entries_ / sizeof *entries_, max_depth);
  }

  // current<1> and current<0> hand what was stored on through these: the
  // first catches what the allocator throws, and ends with an empty trace;
  // only a unit with exceptions declares it, and only such a unit calls it.
#if QUORVEL_LORIMET_EXCEPTIONS
  void took(std::size_t reported, std::true_type) noexcept {
    try {
      took(reported);
    } catch (...) {
      into_.release();
      done();
    }
  }
#endif
  void took(std::size_t reported, std::false_type) noexcept { took(reported); }

  void took(std::size_t reported) {
    const std::size_t stored = taken(reported, wanted);
    if (buffer == entries_) {
      if (stored == 0 || !into_.hold(stored, 0)) return done();
      std::memcpy(static_cast<void*>(into_.frames), entries_, stored * sizeof(stacktrace_entry));
      into_.size = stored;
    } else {
      const std::size_t held = into_.size;
      into_.size = held + wanted;
      // Keep what it holds, not the room it had: one block of exactly its
      // entries.
      if (stored != wanted && !into_.hold(held + stored, held + stored)) return done();
    }
    if (stored != wanted) return done();
    // The back-end filled all it was asked for: ask again, for as many as the
    // trace holds, after those it holds, into a block with room for them.
    const std::size_t held = into_.size;
    if (held > SIZE_MAX - skipped_) return done();  // past the top of any stack
    wanted = (std::min)((std::min)(held, max_depth_ - held), into_.max_size() - held);
    if (wanted == 0 || !into_.hold(held + wanted, held)) return done();
    first = skipped_ + held;
    buffer = entries_of(into_.frames + held);
  }

  const void** buffer = nullptr;
  std::size_t first = 0;
  std::size_t wanted = 0;

 private:
  void done() noexcept { wanted = 0; }

  trace_frames<Allocator>& into_;
  std::size_t max_depth_;
  std::size_t skipped_ = 0;
  const void* entries_[64];
};

}  // namespace detail

template <typename Allocator>
class basic_stacktrace {
  static_assert(std::is_same<typename std::allocator_traits<Allocator>::value_type,
                             stacktrace_entry>::value,
                "the allocator of a basic_stacktrace allocates stacktrace_entry");

 public:
  using value_type = stacktrace_entry;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = stacktrace_entry&;
  using const_reference = const stacktrace_entry&;
  using const_iterator = const stacktrace_entry*;
  using iterator = const_iterator;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  using reverse_iterator = const_reverse_iterator;
  using allocator_type = Allocator;

  // The calling thread's frames, innermost first (the function that called
  // current() is the first), after leaving out the innermost `skip`, and at
  // most `max_depth` of them; held in memory from `alloc`, and none where it
  // throws. Each form asks the back-end itself (see detail::capture_request),
  // and is a template of the unit's exception setting only so that units of
  // either setting never share its definition (QUORVEL_LORIMET_EXCEPTIONS).
  template <bool Catches = QUORVEL_LORIMET_EXCEPTIONS>
  QUORVEL_LORIMET_NOINLINE static basic_stacktrace current(
      const allocator_type& alloc = allocator_type()) noexcept {
    basic_stacktrace t(alloc);
    detail::capture_request<Allocator> r(t.quorvel_lorimet_frames_, 0, SIZE_MAX);
    while (r.wanted != 0) {
      const size_type stored = detail::this_thread_frames::collect(r.buffer, r.first, r.wanted);
      if (stored == 0 && t.empty()) break;  // nothing captured: nothing allocated
      r.took(stored, std::integral_constant<bool, Catches>());
    }
    return t;
  }
  template <bool Catches = QUORVEL_LORIMET_EXCEPTIONS>
  QUORVEL_LORIMET_NOINLINE static basic_stacktrace current(
      size_type skip, const allocator_type& alloc = allocator_type()) noexcept {
    basic_stacktrace t(alloc);
    detail::capture_request<Allocator> r(t.quorvel_lorimet_frames_, skip, SIZE_MAX);
    while (r.wanted != 0) {
      const size_type stored = detail::this_thread_frames::collect(r.buffer, r.first, r.wanted);
      if (stored == 0 && t.empty()) break;  // nothing captured: nothing allocated
      r.took(stored, std::integral_constant<bool, Catches>());
    }
    return t;
  }
  template <bool Catches = QUORVEL_LORIMET_EXCEPTIONS>
  QUORVEL_LORIMET_NOINLINE static basic_stacktrace current(
      size_type skip, size_type max_depth, const allocator_type& alloc = allocator_type()) noexcept {
    basic_stacktrace t(alloc);
    detail::capture_request<Allocator> r(t.quorvel_lorimet_frames_, skip, max_depth);
    while (r.wanted != 0) {
      const size_type stored = detail::this_thread_frames::collect(r.buffer, r.first, r.wanted);
      if (stored == 0 && t.empty()) break;  // nothing captured: nothing allocated
      r.took(stored, std::integral_constant<bool, Catches>());
    }
    return t;
  }

  // An empty trace.
  basic_stacktrace() noexcept(std::is_nothrow_default_constructible<allocator_type>::value)
      : quorvel_lorimet_frames_(allocator_type()) {}
  explicit basic_stacktrace(const allocator_type& alloc) noexcept : quorvel_lorimet_frames_(alloc) {}

  basic_stacktrace(const basic_stacktrace& other)
      : quorvel_lorimet_frames_(std::allocator_traits<Allocator>::select_on_container_copy_construction(
            other.quorvel_lorimet_frames_.allocator())) {
    quorvel_lorimet_frames_.copy(other.quorvel_lorimet_frames_);
  }
  basic_stacktrace(basic_stacktrace&& other) noexcept
      : quorvel_lorimet_frames_(other.quorvel_lorimet_frames_.allocator()) {
    quorvel_lorimet_frames_.take(other.quorvel_lorimet_frames_);
  }
  basic_stacktrace(const basic_stacktrace& other, const allocator_type& alloc)
      : quorvel_lorimet_frames_(alloc) {
    quorvel_lorimet_frames_.copy(other.quorvel_lorimet_frames_);
  }
  basic_stacktrace(basic_stacktrace&& other, const allocator_type& alloc)
      : quorvel_lorimet_frames_(alloc) {
    if (quorvel_lorimet_frames_.allocator() == other.quorvel_lorimet_frames_.allocator())
      quorvel_lorimet_frames_.take(other.quorvel_lorimet_frames_);
    else
      quorvel_lorimet_frames_.copy(other.quorvel_lorimet_frames_);
  }

  basic_stacktrace& operator=(const basic_stacktrace& other) {
    using traits = std::allocator_traits<Allocator>;
    if (this == &other) return *this;
    auto& mine = quorvel_lorimet_frames_;
    const auto& theirs = other.quorvel_lorimet_frames_;
    // Entries go back to the allocator they came from before it is replaced.
    if (traits::propagate_on_container_copy_assignment::value && !(mine.allocator() == theirs.allocator()))
      mine.release();
    mine.copy_allocator(theirs, typename traits::propagate_on_container_copy_assignment());
    if (mine.size == theirs.size) {
      if (mine.size != 0)
        std::memcpy(static_cast<void*>(mine.frames), theirs.frames, mine.size * sizeof(stacktrace_entry));
    } else {
      basic_stacktrace copy(other, mine.allocator());
      mine.release();
      mine.take(copy.quorvel_lorimet_frames_);
    }
    return *this;
  }
  basic_stacktrace& operator=(basic_stacktrace&& other) noexcept(
      std::allocator_traits<Allocator>::propagate_on_container_move_assignment::value ||
      detail::always_equal<Allocator>::value) {
    using traits = std::allocator_traits<Allocator>;
    if (this == &other) return *this;
    auto& mine = quorvel_lorimet_frames_;
    auto& theirs = other.quorvel_lorimet_frames_;
    if (traits::propagate_on_container_move_assignment::value || mine.allocator() == theirs.allocator()) {
      mine.release();
      mine.move_allocator(theirs, typename traits::propagate_on_container_move_assignment());
      mine.take(theirs);
    } else {
      *this = static_cast<const basic_stacktrace&>(other);
    }
    return *this;
  }

  ~basic_stacktrace() { quorvel_lorimet_frames_.release(); }

  allocator_type get_allocator() const noexcept { return quorvel_lorimet_frames_.allocator(); }

  size_type size() const noexcept { return quorvel_lorimet_frames_.size; }
  bool empty() const noexcept { return quorvel_lorimet_frames_.size == 0; }
  size_type max_size() const noexcept { return quorvel_lorimet_frames_.max_size(); }

  const_iterator begin() const noexcept { return quorvel_lorimet_frames_.frames; }
  const_iterator end() const noexcept { return begin() + size(); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }
  const_reverse_iterator crend() const noexcept { return rend(); }

  // The entries as an array; null for an empty trace.
  const stacktrace_entry* data() const noexcept { return quorvel_lorimet_frames_.frames; }

  // Precondition: i < size(). Throws nothing; not noexcept (see above).
  const_reference operator[](size_type i) const { return begin()[i]; }
  const_reference at(size_type i) const {
    if (i >= size()) detail::index_out_of_range();
    return begin()[i];
  }

  void swap(basic_stacktrace& other) noexcept(
      std::allocator_traits<Allocator>::propagate_on_container_swap::value ||
      detail::always_equal<Allocator>::value) {
    auto& mine = quorvel_lorimet_frames_;
    auto& theirs = other.quorvel_lorimet_frames_;
    mine.swap_allocator(theirs, typename std::allocator_traits<Allocator>::propagate_on_container_swap());
    std::swap(mine.frames, theirs.frames);
    std::swap(mine.size, theirs.size);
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
  // Everything the trace holds, under one name a derived class will not
  // have chosen.
  detail::trace_frames<Allocator> quorvel_lorimet_frames_;
};

// A trace whose frames come from std::allocator: C++23's std::stacktrace.
using trace = basic_stacktrace<std::allocator<stacktrace_entry>>;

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
template <>
struct hash<quorvel::lorimet::stacktrace_entry> : hash<quorvel::lorimet::frame> {};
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
