// SPDX-License-Identifier: MIT
// quorvel/lorimet/trace.hpp: a captured stack trace, the facility's public
// face, modelled on C++23's std::stacktrace.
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
//   - trace::current() never throws. It asks the back-end for at most 64
//     frames into a buffer on its own stack first, and when nothing is
//     captured (always, in the null form) it allocates nothing and returns an
//     empty trace. While the back-end fills all it was asked for, it asks
//     again for as many frames as the trace holds, straight into the trace's
//     storage: a back-end that walks the stack from the top on every request
//     walks a number of frames that grows linearly with the depth.
//   - A skip that reaches past the top of the stack gives an empty trace. No
//     more frames are taken than were asked for, whatever count the back-end
//     reports.
//   - Frames that are captured are held on the heap. If that allocation
//     fails, current() returns an empty trace; built without exceptions, a
//     failed allocation ends the program, as the standard containers do then.
//   - dump() allocates nothing: it hands the back-end the trace's own frames,
//     which are laid out as an array of frame entries (a frame is a
//     standard-layout class whose one member is its entry, of the entry's size
//     and alignment; each frame is pointer-interconvertible with its entry).
//     So it can be called from a crash or signal handler. dump(t, nullptr)
//     does not compile: a null pointer names neither a path nor a handle.
//   - operator[] has a precondition (the index is below size()) and throws
//     nothing, and is not noexcept, as std::basic_stacktrace's is not: a
//     function with a precondition is left free to report its violation.
//     at() reports an index out of range with std::out_of_range; built
//     without exceptions it calls std::abort instead.
//   - A trace is a value: copying copies its frames. Traces compare equal
//     when they hold the same frames; they order as std::stacktrace does,
//     shorter first, then frame by frame: from C++20 on with operator<=>
//     (std::strong_ordering) and ==, before with the six operators.
//   - Everything else is noexcept; nothing here keeps state or makes a system
//     call of its own.
#ifndef QUORVEL_LORIMET_TRACE_HPP
#define QUORVEL_LORIMET_TRACE_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "quorvel/lorimet/capture.hpp"
#include "quorvel/lorimet/export.hpp"
#include "quorvel/lorimet/frame.hpp"

// With exceptions, a failed allocation is caught; without, there is nothing
// to catch, and the standard library ends the program.
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS) || defined(_CPPUNWIND)
#define QUORVEL_LORIMET_TRY try
#define QUORVEL_LORIMET_CATCH_ALL catch (...)
#define QUORVEL_LORIMET_THROW_OUT_OF_RANGE(what) throw std::out_of_range(what)
#else
#define QUORVEL_LORIMET_TRY if (true)
#define QUORVEL_LORIMET_CATCH_ALL else
#define QUORVEL_LORIMET_THROW_OUT_OF_RANGE(what) std::abort()
#endif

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
                  alignof(frame) == alignof(const void*),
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

}  // namespace detail

class trace {
 public:
  using value_type = frame;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = const frame&;
  using const_reference = const frame&;
  using const_iterator = const frame*;
  using iterator = const_iterator;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  using reverse_iterator = const_reverse_iterator;

  // An empty trace.
  trace() noexcept {}

  // The calling thread's frames, innermost first, after leaving out the
  // innermost `skip` (counted from the caller of current()), and at most
  // `max_depth` of them.
  QUORVEL_LORIMET_NOINLINE static trace current(size_type skip = 0,
                                                size_type max_depth = SIZE_MAX) noexcept {
    trace captured;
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
    QUORVEL_LORIMET_TRY {
      captured.frames_.reserve(stored);
      for (size_type i = 0; i < stored; ++i) captured.frames_.emplace_back(entries[i]);
      // The back-end filled all it was asked for: ask again, for as many as
      // the trace holds, after those it holds.
      while (stored == wanted) {
        const size_type held = captured.size();
        if (held > SIZE_MAX - first) break;  // past the top of any stack
        wanted = (std::min)((std::min)(held, max_depth - held), captured.max_size() - held);
        if (wanted == 0) break;
        captured.frames_.resize(held + wanted);
        stored = detail::taken(
            detail::this_thread_frames::collect(detail::entries_of(&captured.frames_[held]),
                                                first + held, wanted),
            wanted);
        captured.frames_.resize(held + stored);
      }
    }
    QUORVEL_LORIMET_CATCH_ALL { return trace(); }
    return captured;
  }

  size_type size() const noexcept { return frames_.size(); }
  bool empty() const noexcept { return frames_.empty(); }
  size_type max_size() const noexcept { return frames_.max_size(); }

  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size(); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }
  const_reverse_iterator crend() const noexcept { return rend(); }

  // The frames as an array; null for an empty trace.
  const frame* data() const noexcept { return frames_.empty() ? nullptr : &frames_[0]; }

  // Precondition: i < size(). Throws nothing; not noexcept (see above).
  const_reference operator[](size_type i) const { return frames_[i]; }
  const_reference at(size_type i) const {
    if (i >= size()) QUORVEL_LORIMET_THROW_OUT_OF_RANGE("quorvel::lorimet::trace::at");
    return frames_[i];
  }

  friend bool operator==(const trace& a, const trace& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
#if defined(QUORVEL_LORIMET_THREE_WAY)
  friend std::strong_ordering operator<=>(const trace& a, const trace& b) noexcept {
    if (a.size() != b.size()) return a.size() <=> b.size();
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  }
#else
  friend bool operator!=(const trace& a, const trace& b) noexcept { return !(a == b); }
  friend bool operator<(const trace& a, const trace& b) noexcept {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator>(const trace& a, const trace& b) noexcept { return b < a; }
  friend bool operator<=(const trace& a, const trace& b) noexcept { return !(b < a); }
  friend bool operator>=(const trace& a, const trace& b) noexcept { return !(a < b); }
#endif

 private:
  std::vector<frame> frames_;
};

// The trace as text, one frame a line; empty in the null form. One call of
// the library's detail::to_string.
inline std::string to_string(const trace& t) noexcept {
  return detail::to_string(t.data(), t.size());
}

// Writes the trace's frame entries to the file at `path`; returns how many
// it wrote (0 in the null form, which opens and writes nothing).
inline std::size_t dump(const trace& t, const char* path) noexcept {
  return detail::dump(path, detail::entries_of(t.data()), t.size());
}

// Writes the trace's frame entries to a native handle: a file descriptor
// (cast to a pointer) where there are descriptors, a HANDLE on Windows.
inline std::size_t dump(const trace& t, void* handle) noexcept {
  return detail::dump(handle, detail::entries_of(t.data()), t.size());
}

// A null pointer names neither a path nor a handle: dump(t, nullptr) is
// refused with this message, rather than left ambiguous.
template <typename Null = std::nullptr_t>
std::size_t dump(const trace&, std::nullptr_t) noexcept {
  static_assert(!std::is_same<Null, std::nullptr_t>::value,
                "dump(trace, nullptr) names neither a path nor a handle: pass a path "
                "(const char*) or a handle (void*)");
  return 0;
}

QUORVEL_LORIMET_FORM_END
}  // namespace lorimet
}  // namespace quorvel

namespace std {
template <>
struct hash<quorvel::lorimet::trace> {
  std::size_t operator()(const quorvel::lorimet::trace& t) const noexcept {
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
