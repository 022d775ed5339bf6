// SPDX-License-Identifier: MIT
// Takes the address of each of the nine exported operations, as a caller of
// the DLL would, so that the object file references each by its decorated
// name.
#include "floor.hpp"
#include "exported_operations.hpp"

namespace lorimet = quorvel::lorimet;

lorimet_tests::exported_operations take_addresses() {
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

// And the floor's functions (bench/floor), whose decorated names the cost
// check finds an MSVC build's floor by; the member function is called, since
// its address is no object pointer.
void* take_floor_addresses(int which) {
  switch (which) {
    case 0: return reinterpret_cast<void*>(&lorimet_floor::string_result);
    case 1: return reinterpret_cast<void*>(&lorimet_floor::count_result);
    default: return reinterpret_cast<void*>(&lorimet_floor::pointer_result);
  }
}
std::size_t call_floor_member(const lorimet_floor::holder& h) { return h.string_result().size(); }
