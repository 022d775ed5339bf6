// SPDX-License-Identifier: MIT
// The nine exported operations as typed pointers, one member each, in the
// order of exported_names_msvc.txt: for the programs that reach them by
// address or by exported name.
#ifndef QUORVEL_LORIMET_TESTS_EXPORTED_OPERATIONS_HPP
#define QUORVEL_LORIMET_TESTS_EXPORTED_OPERATIONS_HPP

#include <cstddef>
#include <string>

#include "quorvel/lorimet/capture.hpp"
#include "quorvel/lorimet/frame.hpp"

namespace lorimet_tests {

struct exported_operations {
  std::string (quorvel::lorimet::frame::*name)() const noexcept;
  std::string (quorvel::lorimet::frame::*source_file)() const noexcept;
  std::size_t (quorvel::lorimet::frame::*source_line)() const noexcept;
  std::string (*to_string)(const quorvel::lorimet::frame&) noexcept;
  std::string (*to_string_n)(const quorvel::lorimet::frame*, std::size_t) noexcept;
  std::size_t (*collect)(const void**, std::size_t, std::size_t) noexcept;
  std::size_t (*dump_handle)(void*, const void* const*, std::size_t) noexcept;
  std::size_t (*dump_path)(const char*, const void* const*, std::size_t) noexcept;
  void* (*return_nullptr)() noexcept;
};

}  // namespace lorimet_tests

#endif
