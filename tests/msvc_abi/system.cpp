// SPDX-License-Identifier: MIT
#include "system.hpp"

extern "C" {
// Compiled with -ffreestanding, so that these loops stay loops.
void* memset(void* to, int value, std::size_t n) {
  auto* bytes = static_cast<unsigned char*>(to);
  // Only the low byte of `value` is stored, so 0x1CC fills with 0xCC.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(value);
  return to;
}

// Copies upwards from the first byte, so the ranges must not overlap: a `to` just above `from`
// would reread bytes already overwritten.
void* memcpy(void* to, const void* from, std::size_t n) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
  return to;
}
}

namespace msvc_abi {

void say(const char* text) {
  unsigned long length = 0;
  while (text[length] != '\0') ++length;
  // GetStdHandle's number for standard output, wrapped to 4294967285 in Windows' 32-bit unsigned
  // long.
  const unsigned long std_output_handle = static_cast<unsigned long>(-11);
  unsigned long written = 0;
  WriteFile(GetStdHandle(std_output_handle), text, length, &written, nullptr);
}

unsigned char* page(unsigned char fill, unsigned long protect) {
  const unsigned long mem_commit_reserve = 0x1000 | 0x2000;
  // Writable at first whatever `protect` is, since the fill below would fault on a read-only or
  // no-access page.
  auto* at = static_cast<unsigned char*>(VirtualAlloc(nullptr, 4096, mem_commit_reserve, page_readwrite));
  if (at == nullptr) {
    say("FAILED: VirtualAlloc\n");
    ExitProcess(2);
  }
  memset(at, fill, 4096);
  // Never read, but VirtualProtect fails without somewhere to put the old access.
  unsigned long old = 0;
  if (!VirtualProtect(at, 4096, protect, &old)) {
    say("FAILED: VirtualProtect\n");
    ExitProcess(2);
  }
  return at;
}

}  // namespace msvc_abi
