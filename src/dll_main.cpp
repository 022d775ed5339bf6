// SPDX-License-Identifier: MIT
// The DLL's entry point, called by the C runtime's own. The library keeps no
// per-thread state, so the loader is told not to call it as threads start and
// end; nothing else happens at load or unload.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
  return TRUE;
}
