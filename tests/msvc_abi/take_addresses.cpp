// SPDX-License-Identifier: MIT
// Takes the address of each of the nine exported operations, as a caller of
// the DLL would, so that the object file references each by its decorated
// name.
#include "quorvel/lorimet/capture.hpp"
#include "quorvel/lorimet/frame.hpp"

namespace lorimet = quorvel::lorimet;

struct operations {
  std::string (lorimet::frame::*name)() const noexcept;
  std::string (lorimet::frame::*source_file)() const noexcept;
  std::size_t (lorimet::frame::*source_line)() const noexcept;
  std::string (*to_string)(const lorimet::frame&) noexcept;
  std::string (*to_string_n)(const lorimet::frame*, std::size_t) noexcept;
  std::size_t (*collect)(const void**, std::size_t, std::size_t) noexcept;
  std::size_t (*dump_handle)(void*, const void* const*, std::size_t) noexcept;
  std::size_t (*dump_path)(const char*, const void* const*, std::size_t) noexcept;
  void* (*return_nullptr)() noexcept;
};

operations take_addresses() {
  return {&lorimet::frame::name,
          &lorimet::frame::source_file,
          &lorimet::frame::source_line,
          &lorimet::to_string,
          &lorimet::detail::to_string,
          &lorimet::detail::this_thread_frames::collect,
          &lorimet::detail::dump,
          &lorimet::detail::dump,
          &quorvel_lorimet_impl_return_nullptr};
}
