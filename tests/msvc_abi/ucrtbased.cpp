// SPDX-License-Identifier: MIT
// A stand-in for the debug C runtime's ucrtbased.dll, which Wine does not
// have, with what the Debug DLL and its test callers use of it: malloc, the
// heap of a Debug program's operator new (whose operator delete is free),
// and abort. Its heap is a pool of small blocks that knows which it gave
// out, so that a test sees every block come back, and a free of a block it
// did not give ends the program; for the tests it also says how many blocks
// are live, and makes the next malloc fail.
//
// Built with no runtime (/noentry); it reports on standard output.
#include "system.hpp"

extern "C" {
__declspec(dllexport) void* __cdecl malloc(std::size_t size);
__declspec(dllexport) void __cdecl free(void* block);
__declspec(dllexport) __declspec(noreturn) void __cdecl abort();
__declspec(dllexport) std::size_t lorimet_live_blocks();
__declspec(dllexport) void lorimet_fail_next_malloc();
}

namespace {

constexpr std::size_t block_size = 64;
constexpr std::size_t blocks = 64;
alignas(16) unsigned char pool[blocks][block_size];
bool live[blocks];
bool fail_next = false;

[[noreturn]] void end(const char* why, unsigned int code) {
  msvc_abi::say(why);
  ExitProcess(code);
}

}  // namespace

extern "C" {

void* __cdecl malloc(std::size_t size) {
  if (fail_next) {
    fail_next = false;
    return nullptr;
  }
  if (size > block_size) end("FAILED: ucrtbased stand-in: malloc of more than 64 bytes\n", 4);
  for (std::size_t i = 0; i < blocks; ++i) {
    if (!live[i]) {
      live[i] = true;
      return pool[i];
    }
  }
  end("FAILED: ucrtbased stand-in: no block left\n", 4);
}

void __cdecl free(void* block) {
  if (block == nullptr) return;
  for (std::size_t i = 0; i < blocks; ++i) {
    if (block == pool[i]) {
      if (!live[i]) end("FAILED: ucrtbased stand-in: a block freed twice\n", 4);
      live[i] = false;
      return;
    }
  }
  end("FAILED: ucrtbased stand-in: free of a block that malloc did not give\n", 4);
}

void __cdecl abort() { end("ucrtbased stand-in: abort\n", 3); }

std::size_t lorimet_live_blocks() {
  std::size_t n = 0;
  for (bool b : live) n += b ? 1 : 0;
  return n;
}

void lorimet_fail_next_malloc() { fail_next = true; }
}
