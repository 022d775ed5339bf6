// SPDX-License-Identifier: MIT
// What the Debug test programs use of ucrtbased.dll (the tests' stand-in,
// ucrtbased.cpp): its heap, and what the stand-in says of it.
#ifndef QUORVEL_LORIMET_TESTS_MSVC_ABI_DEBUG_HEAP_HPP
#define QUORVEL_LORIMET_TESTS_MSVC_ABI_DEBUG_HEAP_HPP

#include <cstddef>

extern "C" {
__declspec(dllimport) void __cdecl free(void* block);
__declspec(dllimport) std::size_t lorimet_live_blocks();
__declspec(dllimport) void lorimet_fail_next_malloc();
}

#endif
