// SPDX-License-Identifier: MIT
// The DLL's entry point, called by the loader (or by the C runtime's own
// entry, where one is linked). The library keeps no per-thread state, so the
// loader is told not to call it as threads start and end; nothing else
// happens at load or unload.
//
// The one system function it calls is declared here, as the system's import
// library exports it, rather than through <windows.h>: every toolchain that
// builds this DLL, with or without a Windows SDK, compiles the same lines.
extern "C" {
__declspec(dllimport) int __stdcall DisableThreadLibraryCalls(void* module);

int __stdcall DllMain(void* module, unsigned long reason, void*) {
  const unsigned long process_attach = 1;  // DLL_PROCESS_ATTACH
  if (reason == process_attach) DisableThreadLibraryCalls(module);
  return 1;
}
}
