// SPDX-License-Identifier: MIT
// A Debug caller of the Debug DLL whose heap has no block for a string's
// proxy: the DLL must end the program through ucrtbased.dll's abort (the
// stand-in says so and exits 3), as an MSVC-built Debug DLL's operator new
// does in a program without exceptions, and never hand back a string
// without its proxy.
#include "debug_heap.hpp"
#include "quorvel/lorimet/frame.hpp"
#include "system.hpp"

extern "C" void caller_main() {
  alignas(8) unsigned char slot[sizeof(std::string)];
  const quorvel::lorimet::frame f(nullptr);
  lorimet_fail_next_malloc();
  new (slot) std::string(f.name());
  msvc_abi::say("FAILED: frame::name() returned a string with no proxy to give it\n");
  ExitProcess(1);
}
