// SPDX-License-Identifier: MIT
// What the MSVC-ABI test programs need of Windows and of a C runtime, written
// here: they are linked with no runtime and no SDK (see
// cmake/toolchains/windows-msvc-clang.cmake). Declarations of the KERNEL32
// functions in cmake/toolchains/kernel32.def, the few memory functions the
// compiler may call, a report to standard output, and pages whose access a
// test sets.
#ifndef QUORVEL_LORIMET_TESTS_MSVC_ABI_SYSTEM_HPP
#define QUORVEL_LORIMET_TESTS_MSVC_ABI_SYSTEM_HPP

#include <cstddef>

extern "C" {
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int code);
__declspec(dllimport) void* __stdcall VirtualAlloc(void* at, std::size_t size, unsigned long type,
                                                   unsigned long protect);
__declspec(dllimport) int __stdcall VirtualProtect(void* at, std::size_t size, unsigned long protect,
                                                   unsigned long* old);

// Called by the compiler for copies and fills; freestanding code must have them.
void* memset(void* to, int value, std::size_t n);
void* memcpy(void* to, const void* from, std::size_t n);
}

// Placement new, which <new> would declare.
inline void* operator new(std::size_t, void* at) noexcept { return at; }

namespace msvc_abi {

constexpr unsigned long page_noaccess = 0x01;
constexpr unsigned long page_readonly = 0x02;
constexpr unsigned long page_readwrite = 0x04;

// Writes text to standard output.
void say(const char* text);
// A fresh page of 4 KiB, filled with `fill`, then given the access `protect`.
unsigned char* page(unsigned char fill, unsigned long protect);

}  // namespace msvc_abi

#endif
