// SPDX-License-Identifier: MIT
// A program of MSVC's C++ ABI that calls the DLL's nine exports through its
// import library, as an MSVC-built caller does, and checks what it gets:
//
//   - each std::string result, byte by byte, in a slot the caller filled
//     with 0xAB first: 16 zero bytes, size 0, capacity 15, and not a byte
//     beyond its 32;
//   - each count (0) and the null pointer;
//   - that nothing is read or written through an argument: frames in
//     read-only pages, and pointers into pages that fault on any access.
//
// Built with _DEBUG, as MSVC's Debug configuration builds, it is a Debug
// caller of the Debug DLL: its std::string is the stand-in's Debug layout
// (src/msvc_std/string), and it checks each string's 40 bytes instead (a
// proxy at 0: a block of ucrtbased.dll's heap that holds the string's own
// address and a null pointer; then the Release string's 32 bytes), and that
// destroying the string gives the block back to that heap (the tests' own
// ucrtbased.dll, ucrtbased.cpp).
//
// Built with QUORVEL_LORIMET_WRONG_RETURN_SLOT (for either DLL), it is a caller that gets the
// convention wrong: it calls a string-returning export as if the result were
// a plain 32-byte aggregate (on ARM64: the slot in x8, where the DLL expects
// it in x0) or as if a member function were a free one (on x64: the slot in
// RCX, where the DLL expects `this`). Such a caller must not get a string:
// the program succeeds only where the slot stays as it was and the DLL wrote
// the string over the argument instead. A DLL whose string were returned as
// a plain aggregate (a trivially copyable stand-in) would fail it on ARM64.
//
// Its entry is caller_main, with no C runtime; it reports on standard output
// and exits 0 where every check holds, 1 where any fails.
#include "quorvel/lorimet/capture.hpp"
#include "quorvel/lorimet/frame.hpp"
#include "debug_heap.hpp"
#include "system.hpp"

namespace {

using quorvel::lorimet::frame;
namespace detail = quorvel::lorimet::detail;

int failures = 0;

void check(bool ok, const char* what) {
  msvc_abi::say(ok ? "ok: " : "FAILED: ");
  msvc_abi::say(what);
  msvc_abi::say("\n");
  if (!ok) ++failures;
}

// The bytes of an empty std::string of MSVC's Release layout, as a caller
// reads them.
bool empty_string_at(const unsigned char* slot) {
  for (int i = 0; i < 24; ++i) {
    if (slot[i] != 0) return false;
  }
  if (slot[24] != 15) return false;
  for (int i = 25; i < 32; ++i) {
    if (slot[i] != 0) return false;
  }
  return true;
}

bool all(const unsigned char* at, std::size_t n, unsigned char value) {
  for (std::size_t i = 0; i < n; ++i) {
    if (at[i] != value) return false;
  }
  return true;
}

#if !defined(QUORVEL_LORIMET_WRONG_RETURN_SLOT)

constexpr std::size_t max_count = static_cast<std::size_t>(-1);

// The caller's own layout: Release's 32 bytes, or Debug's 40.
constexpr bool debug_layout = sizeof(std::string) == 40;
constexpr std::size_t string_size = sizeof(std::string);
static_assert(string_size == 32 || string_size == 40, "MSVC's std::string is 32 or 40 bytes");

// A frame in a page that can be read but not written.
const frame* read_only_frame() {
  unsigned char* at = msvc_abi::page(0, msvc_abi::page_readwrite);
  const frame* f = new (at) frame(reinterpret_cast<const void*>(0x1234));
  unsigned long old = 0;
  VirtualProtect(at, 4096, msvc_abi::page_readonly, &old);
  return f;
}


// Each string-returning export, called as an MSVC caller calls it, its result
// constructed in the slot given.
using string_call = void (*)(void* slot, const frame* f, const void* no_access);
struct string_case {
  const char* what;
  string_call call;
};
const string_case string_cases[] = {
    {"frame::name() on a read-only frame",
     [](void* slot, const frame* f, const void*) { new (slot) std::string(f->name()); }},
    {"frame::source_file() on a read-only frame",
     [](void* slot, const frame* f, const void*) { new (slot) std::string(f->source_file()); }},
    {"to_string(frame) on a read-only frame",
     [](void* slot, const frame* f, const void*) { new (slot) std::string(quorvel::lorimet::to_string(*f)); }},
    {"detail::to_string(nullptr, 0)",
     [](void* slot, const frame*, const void*) { new (slot) std::string(detail::to_string(nullptr, 0)); }},
    {"detail::to_string(frames that fault, SIZE_MAX)",
     [](void* slot, const frame*, const void* no_access) {
       new (slot) std::string(detail::to_string(static_cast<const frame*>(no_access), max_count));
     }},
};

int run() {
  const frame* f = read_only_frame();
  unsigned char* no_access = msvc_abi::page(0x5A, msvc_abi::page_noaccess);
  unsigned char* slots = msvc_abi::page(0xAB, msvc_abi::page_readwrite);

  for (const string_case& c : string_cases) {
    // A slot of the string's size, 8-aligned, with 8 bytes after it that
    // must stay.
    memset(slots, 0xAB, string_size + 8);
    if constexpr (debug_layout) {
      const std::size_t blocks_before = lorimet_live_blocks();
      c.call(slots, f, no_access);
      void* proxy = nullptr;
      memcpy(&proxy, slots, sizeof(proxy));
      const void* in_proxy[2] = {&proxy, &proxy};
      if (proxy != nullptr) memcpy(in_proxy, proxy, sizeof(in_proxy));
      check(proxy != nullptr && in_proxy[0] == slots && in_proxy[1] == nullptr &&
                lorimet_live_blocks() == blocks_before + 1 && empty_string_at(slots + 8) &&
                all(slots + 40, 8, 0xAB),
            c.what);
      // Destroyed as the caller's code destroys it: its proxy back to the
      // heap it came from, through the caller's operator delete.
      reinterpret_cast<std::string*>(slots)->~basic_string();
      check(lorimet_live_blocks() == blocks_before, "  its proxy freed, back to ucrtbased's heap");
    } else {
      c.call(slots, f, no_access);
      check(empty_string_at(slots) && all(slots + 32, 8, 0xAB), c.what);
    }
  }

  const void* entries[4] = {&entries, f, no_access, slots};
  const void* before[4] = {entries[0], entries[1], entries[2], entries[3]};
  const void* const* faulting_frames = reinterpret_cast<const void* const*>(no_access);
  check(f->source_line() == 0, "frame::source_line() on a read-only frame is 0");
  check(detail::this_thread_frames::collect(entries, 0, max_count) == 0 &&
            entries[0] == before[0] && entries[1] == before[1] && entries[2] == before[2] &&
            entries[3] == before[3],
        "collect(entries, 0, SIZE_MAX) is 0 and leaves every entry as it was");
  check(detail::this_thread_frames::collect(nullptr, max_count, max_count) == 0,
        "collect(nullptr, SIZE_MAX, SIZE_MAX) is 0");
  check(detail::this_thread_frames::collect(reinterpret_cast<const void**>(no_access), 1, 64) == 0,
        "collect(entries that fault, 1, 64) is 0");
  check(detail::dump(static_cast<void*>(no_access), faulting_frames, max_count) == 0,
        "dump(handle that faults, frames that fault, SIZE_MAX) is 0");
  check(detail::dump(reinterpret_cast<const char*>(no_access), faulting_frames, max_count) == 0,
        "dump(path that faults, frames that fault, SIZE_MAX) is 0");
  check(detail::dump(static_cast<void*>(nullptr), nullptr, 0) == 0 &&
            detail::dump(static_cast<const char*>(nullptr), nullptr, 0) == 0,
        "both dump(nullptr, nullptr, 0) are 0");
  check(quorvel_lorimet_impl_return_nullptr() == nullptr, "quorvel_lorimet_impl_return_nullptr() is null");
  return failures == 0 ? 0 : 1;
}

#else

// What a caller that believes the result a plain aggregate receives. The
// function's address goes through a volatile variable: called as the known
// function, the compiler would use the function's own convention.
struct plain32 {
  unsigned long long q[4];
};

int run() {
  // The argument the DLL may write over instead: 32 writable bytes of 0xCD.
  unsigned char* argument = msvc_abi::page(0xCD, msvc_abi::page_readwrite);
  unsigned char* slot = msvc_abi::page(0xAB, msvc_abi::page_readwrite);
#if defined(_M_ARM64)
  // to_string(const frame&), its result taken as a plain aggregate: the slot
  // goes in x8, the frame's address in x0, where the DLL takes its slot.
  using wrong = plain32 (*)(const frame&);
  wrong volatile laundered = reinterpret_cast<wrong>(reinterpret_cast<void (*)()>(&quorvel::lorimet::to_string));
  const wrong call = laundered;
  new (slot) plain32(call(*reinterpret_cast<const frame*>(argument)));
  const char* what = "to_string(frame) called with the slot in x8";
#else
  // frame::name(), called as a free function: the slot goes in RCX, the
  // frame's address in RDX, where the DLL takes `this` and its slot.
  using wrong = plain32 (*)(const frame*);
  std::string (frame::*const member)() const noexcept = &frame::name;
  static_assert(sizeof(member) == sizeof(wrong), "a plain member function pointer is an address");
  wrong volatile laundered = nullptr;
  memcpy(const_cast<wrong*>(&laundered), &member, sizeof(laundered));
  const wrong call = laundered;
  new (slot) plain32(call(reinterpret_cast<const frame*>(argument)));
  const char* what = "frame::name() called as a free function, the slot in RCX";
#endif
  check(all(slot, sizeof(std::string), 0xAB), what);
  // The Release string's 32 bytes, after the proxy in the Debug layout.
  const std::size_t release_part = sizeof(std::string) - 32;
  check(empty_string_at(argument + release_part),
        "the DLL wrote its string where it takes its slot, over the argument");
  return failures == 0 ? 0 : 1;
}

#endif

}  // namespace

extern "C" void caller_main() { ExitProcess(static_cast<unsigned int>(run())); }
