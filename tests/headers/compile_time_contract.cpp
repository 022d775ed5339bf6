// SPDX-License-Identifier: MIT
// What the public headers promise at compile time, from C++11 on: every
// operation is noexcept, and the header-only parts of frame are constexpr;
// each form of current() converts to a pointer to function, as the
// standard's does; from C++20 on, frames and traces are three-way comparable.
//
// And every public header survives the min and max of <windows.h>, included
// without NOMINMAX, which defines them as function-like macros. MSVC's
// standard library is written to survive them, and so must the public
// headers be: here the standard headers come first (this compiler's own are
// not written for the macros), then the macros, then every public header.
// This is the one unit that includes every header: the header matrix
// compiles it under every compiler, standard and exception setting.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#if __cplusplus >= 201703L && defined(__has_include)
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
#if __has_include(<format>)
#include <format>
#include <string_view>
#endif
#endif
#if __cplusplus >= 202002L
#include <compare>
#include <concepts>
#endif

#define min(a, b) (((a) < (b)) ? (a) : (b))
#define max(a, b) (((a) > (b)) ? (a) : (b))

#include "quorvel/lorimet.hpp"
#include "quorvel/lorimet/io.hpp"
#include "quorvel/lorimet/stacktrace.hpp"

namespace {

namespace lorimet = quorvel::lorimet;

constexpr lorimet::frame empty_frame;
constexpr lorimet::frame some_frame(&empty_frame);
constexpr const void* const* no_entries = nullptr;

// All nine operations, one row each.
static_assert(noexcept(empty_frame.name()), "frame::name");
static_assert(noexcept(empty_frame.source_file()), "frame::source_file");
static_assert(noexcept(empty_frame.source_line()), "frame::source_line");
static_assert(noexcept(lorimet::to_string(empty_frame)), "to_string(frame)");
static_assert(noexcept(lorimet::detail::to_string(&empty_frame, 0)), "detail::to_string");
static_assert(noexcept(lorimet::detail::this_thread_frames::collect(nullptr, 0, 0)), "collect");
static_assert(noexcept(lorimet::detail::dump(static_cast<void*>(nullptr), no_entries, 0)),
              "dump(handle)");
static_assert(noexcept(lorimet::detail::dump(static_cast<const char*>(nullptr), no_entries, 0)),
              "dump(path)");
static_assert(noexcept(quorvel_lorimet_impl_return_nullptr()), "the plain-named entry point");

static_assert(empty_frame.empty(), "");
static_assert(!some_frame.empty(), "");
static_assert(some_frame.address() == &empty_frame, "");
static_assert(empty_frame != some_frame && !(empty_frame == some_frame), "");

#if __cplusplus >= 201402L
// Ordering is constexpr from C++14 on, as std::less is. (Unequal addresses
// have no order in a constant expression; equal ones do.)
static_assert(!(some_frame < some_frame) && !(some_frame > some_frame), "");
static_assert(some_frame <= some_frame && some_frame >= some_frame, "");
static_assert(!(empty_frame < empty_frame) && empty_frame >= empty_frame, "");
#endif

// A function's noexcept is part of its type from C++17 on.
#if __cplusplus >= 201703L
#define CURRENT_NOEXCEPT noexcept
#else
#define CURRENT_NOEXCEPT
#endif
using trace_allocator = lorimet::trace::allocator_type;
static_assert(sizeof(static_cast<lorimet::trace (*)(const trace_allocator&) CURRENT_NOEXCEPT>(
                  &lorimet::trace::current)) != 0, "current()");
static_assert(sizeof(static_cast<lorimet::trace (*)(std::size_t, const trace_allocator&) CURRENT_NOEXCEPT>(
                  &lorimet::trace::current)) != 0, "current(skip)");
static_assert(sizeof(static_cast<lorimet::trace (*)(std::size_t, std::size_t, const trace_allocator&)
                                     CURRENT_NOEXCEPT>(&lorimet::trace::current)) != 0,
              "current(skip, max_depth)");

#if __cplusplus >= 202002L && defined(__cpp_lib_three_way_comparison)
// operator<=> where the language has it, in the order of the older operators.
static_assert(std::three_way_comparable<lorimet::frame, std::strong_ordering>, "");
static_assert(std::three_way_comparable<lorimet::trace, std::strong_ordering>, "");
static_assert((empty_frame <=> empty_frame) == 0, "");
#endif

}  // namespace
