// SPDX-License-Identifier: MIT
// quorvel/lorimet/trace.hpp: a captured stack trace, the facility's public
// face, modelled on C++23's std::stacktrace.
//
//   trace t = trace::current();     // this thread's frames, innermost first
//   for (const frame& f : t) ...    // random access, over frame
//   std::string text = to_string(t);
//   dump(t, "crash.trace");         // the frame entries, to a file
//
// Header-only, over the library's exported operations: capture goes through
// detail::this_thread_frames::collect into a fixed buffer on the stack, text
// through one call of detail::to_string, dumps through detail::dump. Linking
// the null form makes every trace empty at no cost; linking another back-end
// with the same exports makes them real, with no change to the caller.
//
// Contract:
//   - trace::current() never throws and, when nothing is captured (always, in
//     the null form), allocates nothing and returns an empty trace.
//   - Frames that are captured are held on the heap. If that allocation
//     fails, current() returns an empty trace and dump() writes nothing and
//     returns 0. Built without exceptions, a failed allocation ends the
//     program, as the standard containers do then.
//   - at() reports an index out of range with std::out_of_range; built
//     without exceptions it calls std::abort instead.
//   - A trace is a value: copying copies its frames. Traces compare equal
//     when they hold the same frames; they order as std::stacktrace does,
//     shorter first, then frame by frame.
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
#include <vector>

#include "quorvel/lorimet/capture.hpp"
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

// current() keeps a frame of its own, which it leaves out of the trace.
#if defined(_MSC_VER)
#define QUORVEL_LORIMET_NOINLINE __declspec(noinline)
#elif defined(__GNUC__) || defined(__clang__)
#define QUORVEL_LORIMET_NOINLINE __attribute__((noinline))
#else
#define QUORVEL_LORIMET_NOINLINE
#endif

namespace quorvel {
namespace lorimet {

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
    const void* entries[64];  // taken from the back-end per call
    const size_type chunk = sizeof entries / sizeof *entries;
    QUORVEL_LORIMET_TRY {
      while (captured.size() < max_depth) {
        // Parenthesised: <windows.h> may have made min a macro.
        const size_type wanted = (std::min)(chunk, max_depth - captured.size());
        // Leave out this function's own frame and those already taken.
        const size_type stored =
            detail::this_thread_frames::collect(entries, skip + 1 + captured.size(), wanted);
        for (size_type i = 0; i < stored; ++i) captured.frames_.emplace_back(entries[i]);
        if (stored < wanted) break;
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

  const_reference operator[](size_type i) const noexcept { return frames_[i]; }
  const_reference at(size_type i) const {
    if (i >= size()) QUORVEL_LORIMET_THROW_OUT_OF_RANGE("quorvel::lorimet::trace::at");
    return frames_[i];
  }

  friend bool operator==(const trace& a, const trace& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator!=(const trace& a, const trace& b) noexcept { return !(a == b); }
  friend bool operator<(const trace& a, const trace& b) noexcept {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator>(const trace& a, const trace& b) noexcept { return b < a; }
  friend bool operator<=(const trace& a, const trace& b) noexcept { return !(b < a); }
  friend bool operator>=(const trace& a, const trace& b) noexcept { return !(a < b); }

 private:
  std::vector<frame> frames_;
};

// The trace as text, one frame a line; empty in the null form. One call of
// the library's detail::to_string.
inline std::string to_string(const trace& t) noexcept {
  return detail::to_string(t.data(), t.size());
}

namespace detail {

// Hands the trace's frame entries to a dump; none if they cannot be laid out.
template <typename Target>
std::size_t dump_trace(Target target, const trace& t) noexcept {
  if (t.empty()) return dump(target, nullptr, 0);
  std::vector<const void*> entries;
  QUORVEL_LORIMET_TRY { entries.reserve(t.size()); }
  QUORVEL_LORIMET_CATCH_ALL { return 0; }
  for (const frame& f : t) entries.push_back(f.address());
  return dump(target, entries.data(), entries.size());
}

}  // namespace detail

// Writes the trace's frame entries to the file at `path`; returns how many
// it wrote (0 in the null form, which opens and writes nothing).
inline std::size_t dump(const trace& t, const char* path) noexcept {
  return detail::dump_trace(path, t);
}

// Writes the trace's frame entries to a native handle: a file descriptor
// (cast to a pointer) where there are descriptors, a HANDLE on Windows.
inline std::size_t dump(const trace& t, void* handle) noexcept {
  return detail::dump_trace(handle, t);
}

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
