// SPDX-License-Identifier: MIT
// A Debug program's operator delete, as MSVC's debug runtime has it: the
// block goes back to the heap of ucrtbased.dll (here the tests' stand-in,
// ucrtbased.cpp), where the Debug DLL's strings took their proxies.
#include "debug_heap.hpp"

void operator delete(void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
