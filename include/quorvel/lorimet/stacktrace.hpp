// SPDX-License-Identifier: MIT
// quorvel/lorimet/stacktrace.hpp: C++23's <stacktrace>, under this library's
// namespace. A program written against the standard's moves here by two
// changes: this header in place of <stacktrace>, and quorvel::lorimet:: in
// place of std:: before stacktrace, basic_stacktrace, stacktrace_entry and
// pmr::stacktrace.
//
//   stacktrace_entry          trace.hpp: a frame, with the standard's
//                             queries, which answer an empty entry with ""
//                             and 0 without calling the back-end
//   basic_stacktrace<A>       trace.hpp
//   stacktrace                basic_stacktrace<std::allocator<stacktrace_entry>>,
//                             the same type as trace
//   pmr::stacktrace           where the standard library has <memory_resource>
//   to_string, operator<<     trace.hpp, frame.hpp, io.hpp
//   std::hash                 for both
//   std::formatter            for both (and frame), where the standard library has
//                             <format>; an entry takes the standard's format
//                             specification (fill, alignment and width), a
//                             trace none
//
// The migration is mechanical: std:: becomes quorvel::lorimet:: before
// to_string too, which also takes everything std::to_string does. Code under
// `using namespace std;` keeps it and adds using-declarations of
// basic_stacktrace, stacktrace and stacktrace_entry, and names
// quorvel::lorimet::pmr::stacktrace in full: a using-directive of this
// namespace would make `pmr` ambiguous.
//
// The contracts are those of the headers named; README lists where they
// differ from the standard's.
#ifndef QUORVEL_LORIMET_STACKTRACE_HPP
#define QUORVEL_LORIMET_STACKTRACE_HPP

#include <memory>

#include "quorvel/lorimet/capture.hpp"
#include "quorvel/lorimet/export.hpp"
#include "quorvel/lorimet/frame.hpp"
#include "quorvel/lorimet/io.hpp"
#include "quorvel/lorimet/trace.hpp"

#if (__cplusplus >= 201703L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201703L)) && \
    defined(__has_include)
#if __has_include(<memory_resource>)
#include <memory_resource>
#if defined(__cpp_lib_memory_resource) && __cpp_lib_memory_resource >= 201603L
#define QUORVEL_LORIMET_PMR 1
#endif
#endif
#if __has_include(<format>)
#include <format>
#if defined(__cpp_lib_format) && __cpp_lib_format >= 201907L
#include <string_view>
#define QUORVEL_LORIMET_FORMAT 1
#endif
#endif
#endif

namespace quorvel {
namespace lorimet {
QUORVEL_LORIMET_FORM_BEGIN

using stacktrace = trace;

// std::to_string of everything else, so that a call spelled as the standard's
// was, with this namespace in place of std, takes any argument.
using std::to_string;

#if defined(QUORVEL_LORIMET_PMR)
namespace pmr {
using stacktrace = basic_stacktrace<std::pmr::polymorphic_allocator<stacktrace_entry>>;
}  // namespace pmr
#endif

#if defined(QUORVEL_LORIMET_FORMAT)
namespace detail {

// Where the entry's format specification goes past fill, alignment and width:
// named in the diagnostic of a format string checked at compile time.
inline void a_stacktrace_entry_takes_only_fill_alignment_and_width() noexcept {}
inline void a_stacktrace_takes_no_format_specification() noexcept {}

// The end of [begin, end)'s fill-and-align and width, as the standard's
// format specification spells them; a spec that has more does not end there.
constexpr const char* end_of_fill_align_width(const char* begin, const char* end) noexcept {
  const char* it = begin;
  if (it == end) return it;
  // A fill is one code point (of one to four UTF-8 code units), then an
  // alignment; or there is an alignment alone, or neither.
  const unsigned char lead = static_cast<unsigned char>(*it);
  const std::ptrdiff_t fill = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  auto is_align = [](char c) { return c == '<' || c == '^' || c == '>'; };
  if (end - it > fill && is_align(it[fill]))
    it += fill + 1;
  else if (is_align(*it))
    ++it;
  // A width: a positive number, or a replacement field for one.
  if (it != end && *it >= '1' && *it <= '9') {
    while (it != end && *it >= '0' && *it <= '9') ++it;
  } else if (it != end && *it == '{') {
    ++it;
    while (it != end && *it >= '0' && *it <= '9') ++it;
    if (it == end || *it != '}') return begin;
    ++it;
  }
  return it;
}

}  // namespace detail
#endif

QUORVEL_LORIMET_FORM_END
}  // namespace lorimet
}  // namespace quorvel

#if defined(QUORVEL_LORIMET_FORMAT)
// An entry formats as its to_string() (empty, with no call, for an empty
// entry), with the standard's fill, alignment and width; a trace as its
// to_string(), with no format options.
namespace std {
template <>
struct formatter<quorvel::lorimet::stacktrace_entry, char> {
  constexpr std::format_parse_context::iterator parse(std::format_parse_context& ctx) {
    const char* begin = std::to_address(ctx.begin());
    const char* end = begin + (ctx.end() - ctx.begin());
    const char* it = quorvel::lorimet::detail::end_of_fill_align_width(begin, end);
    if (it != end && *it != '}') {
      if (std::is_constant_evaluated())
        quorvel::lorimet::detail::a_stacktrace_entry_takes_only_fill_alignment_and_width();
      // At run time, the standard library's own parser refuses a type that
      // text does not take, with std::format_error.
      std::format_parse_context refused(std::string_view("d}"));
      return text_.parse(refused);
    }
    return text_.parse(ctx);
  }
  template <typename FormatContext>
  typename FormatContext::iterator format(const quorvel::lorimet::stacktrace_entry& entry,
                                          FormatContext& ctx) const {
    return text_.format(to_string(entry), ctx);
  }

 private:
  std::formatter<std::string_view, char> text_;
};

// A frame formats as the entry it is.
template <>
struct formatter<quorvel::lorimet::frame, char> : formatter<quorvel::lorimet::stacktrace_entry, char> {};

template <typename Allocator>
struct formatter<quorvel::lorimet::basic_stacktrace<Allocator>, char> {
  constexpr std::format_parse_context::iterator parse(std::format_parse_context& ctx) {
    if (ctx.begin() != ctx.end() && *ctx.begin() != '}') {
      if (std::is_constant_evaluated())
        quorvel::lorimet::detail::a_stacktrace_takes_no_format_specification();
      std::format_parse_context refused(std::string_view("d}"));
      return text_.parse(refused);
    }
    return text_.parse(ctx);
  }
  template <typename FormatContext>
  typename FormatContext::iterator format(const quorvel::lorimet::basic_stacktrace<Allocator>& t,
                                          FormatContext& ctx) const {
    return text_.format(to_string(t), ctx);
  }

 private:
  std::formatter<std::string_view, char> text_;
};
}  // namespace std
#endif

#endif  // QUORVEL_LORIMET_STACKTRACE_HPP
