// SPDX-License-Identifier: MIT
// The floor: out-of-line functions of the same shapes as the library's
// operations, built into their own shared library with the same flags. What
// a call to one of these costs is the least any exported operation can cost.
#ifndef QUORVEL_LORIMET_BENCH_FLOOR_HPP
#define QUORVEL_LORIMET_BENCH_FLOOR_HPP

#include <cstddef>
#include <string>

#if !defined(_WIN32)
#define LORIMET_FLOOR_API __attribute__((visibility("default")))
#elif defined(LORIMET_FLOOR_BUILDING)
#define LORIMET_FLOOR_API __declspec(dllexport)
#else
#define LORIMET_FLOOR_API __declspec(dllimport)
#endif

namespace lorimet_floor {

// Builds an empty string in the caller's result: both to_string.
LORIMET_FLOOR_API std::string string_result(const void*, std::size_t) noexcept;
// The same from a const member function: name, source_file. In MSVC's ABI a
// member function takes the result's slot after `this`, so its shape differs.
struct holder {
  LORIMET_FLOOR_API std::string string_result() const noexcept;
};
// Returns 0: source_line, collect, both dumps.
LORIMET_FLOOR_API std::size_t count_result(const void*, const void*, std::size_t) noexcept;
// Returns a null pointer: the plain-named entry point.
LORIMET_FLOOR_API void* pointer_result() noexcept;

}  // namespace lorimet_floor

#endif
