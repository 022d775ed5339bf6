// SPDX-License-Identifier: MIT
// quorvel/lorimet/frame.hpp: one stack frame, and frames as text.
//
// A `frame` is a caller-owned value holding one frame entry: the address that
// a capture stored. Constructing, copying and comparing frames happens here in
// the header; the library itself never reads a frame.
//
// Contract of this build (the null form, linked or header-only):
//   - frame::name() and frame::source_file() return an empty string,
//     frame::source_line() returns 0, and both to_string() return an empty
//     string, for every frame, every pointer and every count.
//   - No call reads or writes through `this` or any argument; a pointer may be
//     null or point at memory that cannot be read, and a count may be anything.
//   - No call allocates, makes a system call, throws or keeps state: every call
//     is thread-safe, with or without other calls on the same frame.
//   - Every returned string is the caller's own.
//   - Frames order by address, as std::less orders pointers; from C++20 on,
//     with operator<=> (std::strong_ordering) and ==, before with the six
//     operators.
//   - A frame also has the standard's names: description() is name(),
//     native_handle() is address() as a void*, and it converts to true when it
//     holds an entry.
//   - stacktrace_entry (trace.hpp) is C++23's std::stacktrace_entry: a frame
//     whose source_line() is the standard's std::uint_least32_t, and whose
//     queries and text answer an empty entry without these operations.
//
// <functional> is included for std::less, which orders the addresses of
// unrelated objects where the built-in < does not, and for std::hash, which
// this header specialises so that frames work as keys.
#ifndef QUORVEL_LORIMET_FRAME_HPP
#define QUORVEL_LORIMET_FRAME_HPP

#include <cstddef>
#include <functional>
#include <string>

#include "quorvel/lorimet/export.hpp"

// constexpr from C++14 on, where std::less is: the orderings of frame use it.
#if __cplusplus >= 201402L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201402L)
#define QUORVEL_LORIMET_CONSTEXPR14 constexpr
#else
#define QUORVEL_LORIMET_CONSTEXPR14
#endif

// Three-way comparison where both the language and the library have it.
#if defined(__cpp_impl_three_way_comparison) && __cpp_impl_three_way_comparison >= 201907L
#include <compare>
#if defined(__cpp_lib_three_way_comparison) && __cpp_lib_three_way_comparison >= 201907L
#define QUORVEL_LORIMET_THREE_WAY 1
#endif
#endif

namespace quorvel {
namespace lorimet {
QUORVEL_LORIMET_FORM_BEGIN

class frame {
 public:
  // An empty frame: one that holds no frame entry.
  constexpr frame() noexcept : address_(nullptr) {}

  // The frame of one entry filled in by a capture.
  constexpr explicit frame(const void* address) noexcept : address_(address) {}

  constexpr const void* address() const noexcept { return address_; }
  constexpr bool empty() const noexcept { return address_ == nullptr; }

  // The standard's names for the same: the entry, and whether there is one.
  using native_handle_type = void*;
  constexpr native_handle_type native_handle() const noexcept { return const_cast<void*>(address_); }
  constexpr explicit operator bool() const noexcept { return address_ != nullptr; }

  // The function's name; empty in this build.
  QUORVEL_LORIMET_API std::string name() const noexcept QUORVEL_LORIMET_RETURNS(std::string())
  // The source file's path; empty in this build.
  QUORVEL_LORIMET_API std::string source_file() const noexcept QUORVEL_LORIMET_RETURNS(std::string())
  // The line in source_file(), 1-based; 0 (not known) in this build.
  QUORVEL_LORIMET_API std::size_t source_line() const noexcept QUORVEL_LORIMET_RETURNS(0)
  // The standard's name for name().
  std::string description() const noexcept { return name(); }

  friend constexpr bool operator==(frame a, frame b) noexcept { return a.address_ == b.address_; }
#if defined(QUORVEL_LORIMET_THREE_WAY)
  // std::compare_three_way, as std::less, orders addresses of unrelated
  // objects; != and the four relations follow from these two.
  friend constexpr std::strong_ordering operator<=>(frame a, frame b) noexcept {
    return std::compare_three_way()(a.address_, b.address_);
  }
#else
  friend constexpr bool operator!=(frame a, frame b) noexcept { return !(a == b); }
  // std::less, unlike the built-in <, orders addresses of unrelated objects.
  friend QUORVEL_LORIMET_CONSTEXPR14 bool operator<(frame a, frame b) noexcept {
    return std::less<const void*>()(a.address_, b.address_);
  }
  friend QUORVEL_LORIMET_CONSTEXPR14 bool operator>(frame a, frame b) noexcept { return b < a; }
  friend QUORVEL_LORIMET_CONSTEXPR14 bool operator<=(frame a, frame b) noexcept { return !(b < a); }
  friend QUORVEL_LORIMET_CONSTEXPR14 bool operator>=(frame a, frame b) noexcept { return !(a < b); }
#endif

 private:
  const void* address_;
};

// One frame as one line of text; empty in this build.
QUORVEL_LORIMET_API std::string to_string(const frame& /*f*/) noexcept QUORVEL_LORIMET_RETURNS(std::string())

namespace detail {

// `count` frames from `frames` as text; empty in this build.
QUORVEL_LORIMET_API std::string to_string(const frame* /*frames*/, std::size_t /*count*/) noexcept
    QUORVEL_LORIMET_RETURNS(std::string())

}  // namespace detail
QUORVEL_LORIMET_FORM_END
}  // namespace lorimet
}  // namespace quorvel

namespace std {
template <>
struct hash<quorvel::lorimet::frame> {
  std::size_t operator()(quorvel::lorimet::frame f) const noexcept {
    return hash<const void*>()(f.address());
  }
};
}  // namespace std

#endif  // QUORVEL_LORIMET_FRAME_HPP
