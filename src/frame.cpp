// SPDX-License-Identifier: MIT
// Frames described and turned into text: nothing is known, so every answer is
// empty. No argument and no `this` is looked at.
#include "quorvel/lorimet/frame.hpp"

namespace quorvel {
namespace lorimet {

std::string frame::name() const noexcept { return std::string(); }

std::string frame::source_file() const noexcept { return std::string(); }

std::size_t frame::source_line() const noexcept { return 0; }

std::string to_string(const frame&) noexcept { return std::string(); }

namespace detail {

std::string to_string(const frame*, std::size_t) noexcept { return std::string(); }

}  // namespace detail
}  // namespace lorimet
}  // namespace quorvel
