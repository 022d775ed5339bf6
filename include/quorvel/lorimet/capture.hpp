// SPDX-License-Identifier: MIT
// quorvel/lorimet/capture.hpp: capturing the calling thread's frames, writing
// frame entries out, and the library's plain-named entry point.
//
// A frame entry is one `const void*`; arrays of them always belong to the
// caller, before, during and after each call.
//
// Contract of this build (the null form, linked or header-only):
//   - this_thread_frames::collect() returns 0 and stores no entry.
//   - Both dump() overloads return 0; nothing is opened, created or written.
//   - quorvel_lorimet_impl_return_nullptr() returns a null pointer.
//   - No call reads or writes through any argument or reads any count: a
//     pointer may be null or point at memory that cannot be read, and a count
//     may be anything up to SIZE_MAX.
//   - No call allocates, makes a system call, throws or keeps state: every call
//     is thread-safe, also on the same array. A result of 0 is the ordinary
//     answer, not an error.
#ifndef QUORVEL_LORIMET_CAPTURE_HPP
#define QUORVEL_LORIMET_CAPTURE_HPP

#include <cstddef>

#include "quorvel/lorimet/export.hpp"

namespace quorvel {
namespace lorimet {
QUORVEL_LORIMET_FORM_BEGIN
namespace detail {

class this_thread_frames {
 public:
  // Stores up to `max_depth` frame entries of the calling thread into
  // `buffer`, innermost first, and returns how many it stored. `skip` counts
  // from the function that called collect(): with skip 0 that function's
  // frame is stored first (collect's own frame never is), with skip 1 its
  // caller's, and so on.
  QUORVEL_LORIMET_API static std::size_t collect(const void** /*buffer*/, std::size_t /*skip*/,
                                                 std::size_t /*max_depth*/) noexcept
      QUORVEL_LORIMET_RETURNS(0)
};

// Writes `count` frame entries to a native handle: a file descriptor (cast to a
// pointer) where there are descriptors, a HANDLE on Windows. Returns how many
// it wrote.
QUORVEL_LORIMET_API std::size_t dump(void* /*handle*/, const void* const* /*frames*/,
                                     std::size_t /*count*/) noexcept QUORVEL_LORIMET_RETURNS(0)

// Writes `count` frame entries to the file at `path`. Returns how many it wrote.
QUORVEL_LORIMET_API std::size_t dump(const char* /*path*/, const void* const* /*frames*/,
                                     std::size_t /*count*/) noexcept QUORVEL_LORIMET_RETURNS(0)

}  // namespace detail
QUORVEL_LORIMET_FORM_END
}  // namespace lorimet
}  // namespace quorvel

// Exported under this undecorated name, with no namespace or parameter types
// in it. Always a null pointer. In the header-only form it is each
// translation unit's own (internal linkage), so that it never stands for the
// library's export of the same name.
#if defined(QUORVEL_LORIMET_HEADER_ONLY)
extern "C" {
static inline void* quorvel_lorimet_impl_return_nullptr() noexcept { return nullptr; }
}
#else
extern "C" QUORVEL_LORIMET_API void* quorvel_lorimet_impl_return_nullptr() noexcept;
#endif

#endif  // QUORVEL_LORIMET_CAPTURE_HPP
