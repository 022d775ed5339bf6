// SPDX-License-Identifier: MIT
#include "floor.hpp"

namespace lorimet_floor {

// No argument is named or read, so a caller can pass a null pointer or a count with no array
// behind it.
std::string string_result(const void*, std::size_t) noexcept { return std::string(); }

std::string holder::string_result() const noexcept { return std::string(); }

std::size_t count_result(const void*, const void*, std::size_t) noexcept { return 0; }

void* pointer_result() noexcept { return nullptr; }

}  // namespace lorimet_floor
