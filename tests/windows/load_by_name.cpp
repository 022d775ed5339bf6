// SPDX-License-Identifier: MIT
// Loads the DLL by its module file name, as a program that was never linked to
// it would, finds each of the nine operations by its exported name, calls them
// with real and impossible arguments, and checks the neutral results. Then
// unloads it and loads it once more.
//
// The names are those of the DLL's C++ ABI. With MSVC they come from the
// committed list (QUORVEL_LORIMET_EXPORT_NAMES, generated from
// cmake/testing/exported_names_msvc.txt); with the GNU-style toolchains they are the
// Itanium names below, with libstdc++'s tag on functions that return its
// std::string. The plain-named entry point has its undecorated name in both.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "quorvel/lorimet/frame.hpp"
#include "exported_operations.hpp"

#ifndef QUORVEL_LORIMET_MODULE_NAME
#error "QUORVEL_LORIMET_MODULE_NAME must name the DLL"
#endif

namespace {

namespace lorimet = quorvel::lorimet;

// The exported names, in the order of `operations` below.
const char* const export_names[] = {
#if defined(QUORVEL_LORIMET_EXPORT_NAMES)
#include QUORVEL_LORIMET_EXPORT_NAMES
#else
#if defined(_GLIBCXX_USE_CXX11_ABI) && _GLIBCXX_USE_CXX11_ABI
#define STRING_TAG "B5cxx11"
#else
#define STRING_TAG ""
#endif
    // The size type is spelled 'y', unsigned long long: 64-bit Windows.
    "_ZNK7quorvel7lorimet5frame4name" STRING_TAG "Ev",
    "_ZNK7quorvel7lorimet5frame11source_file" STRING_TAG "Ev",
    "_ZNK7quorvel7lorimet5frame11source_lineEv",
    "_ZN7quorvel7lorimet9to_string" STRING_TAG "ERKNS0_5frameE",
    "_ZN7quorvel7lorimet6detail9to_string" STRING_TAG "EPKNS0_5frameEy",
    "_ZN7quorvel7lorimet6detail18this_thread_frames7collectEPPKvyy",
    "_ZN7quorvel7lorimet6detail4dumpEPvPKPKvy",
    "_ZN7quorvel7lorimet6detail4dumpEPKcPKPKvy",
    "quorvel_lorimet_impl_return_nullptr",
#endif
};
static_assert(sizeof export_names / sizeof *export_names == 9, "nine names");
static_assert(sizeof(std::size_t) == 8, "64-bit Windows");

int failures = 0;

void expect(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    ++failures;
  }
}

using operations = lorimet_tests::exported_operations;

// Points `target` at the export `name`. A pointer to a non-virtual member
// function is, in the Itanium ABI, the function's address and a
// this-adjustment of 0; in MSVC's, for a class without bases, the address
// alone, as a plain function pointer is.
template <typename Target>
void bind_export(Target& target, HMODULE module, const char* name) {
  FARPROC address = GetProcAddress(module, name);
  if (!address) std::printf("not exported: %s\n", name);
  expect(address != nullptr, name);
  if constexpr (sizeof target == sizeof address) {
    std::memcpy(&target, &address, sizeof target);
  } else {
    static_assert(std::is_member_function_pointer<Target>::value, "");
    struct {
      void* address;
      std::ptrdiff_t adjustment;
    } representation = {reinterpret_cast<void*>(address), 0};
    static_assert(sizeof target == sizeof representation, "Itanium member pointers");
    std::memcpy(&target, &representation, sizeof target);
  }
}

bool load(HMODULE module, operations& ops) {
  const int before = failures;
  bind_export(ops.name, module, export_names[0]);
  bind_export(ops.source_file, module, export_names[1]);
  bind_export(ops.source_line, module, export_names[2]);
  bind_export(ops.to_string, module, export_names[3]);
  bind_export(ops.to_string_n, module, export_names[4]);
  bind_export(ops.collect, module, export_names[5]);
  bind_export(ops.dump_handle, module, export_names[6]);
  bind_export(ops.dump_path, module, export_names[7]);
  bind_export(ops.return_nullptr, module, export_names[8]);
  return failures == before;
}

void call_all(const operations& ops, const wchar_t* folder) {
  void* no_access = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
  expect(no_access != nullptr, "VirtualAlloc");

  wchar_t file_path[MAX_PATH];
  std::swprintf(file_path, MAX_PATH, L"%ls\\handle.txt", folder);
  HANDLE file = CreateFileW(file_path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  expect(file != INVALID_HANDLE_VALUE, "CreateFileW");
  char dump_path[MAX_PATH];
  std::snprintf(dump_path, sizeof dump_path, "%ls\\dumped.txt", folder);

  const void* entries[4] = {&entries, &file, nullptr, no_access};
  const void* const before[4] = {entries[0], entries[1], entries[2], entries[3]};
  const lorimet::frame frames[2] = {lorimet::frame(&entries), lorimet::frame()};
  const lorimet::frame* far_frame = static_cast<const lorimet::frame*>(no_access);
  const std::size_t counts[] = {0, 4, SIZE_MAX};

  for (std::size_t n : counts) {
    for (const lorimet::frame* f : {&frames[0], &frames[1], far_frame}) {
      expect((f->*ops.name)().empty(), "frame::name");
      expect((f->*ops.source_file)().empty(), "frame::source_file");
      expect((f->*ops.source_line)() == 0, "frame::source_line");
      expect(ops.to_string(*f).empty(), "to_string(frame)");
    }
    expect(ops.to_string_n(frames, n).empty(), "to_string(frames, n)");
    expect(ops.to_string_n(nullptr, n).empty(), "to_string(nullptr, n)");
    expect(ops.to_string_n(far_frame, n).empty(), "to_string(no access, n)");
    expect(ops.collect(entries, 0, n) == 0, "collect");
    expect(ops.collect(nullptr, n, n) == 0, "collect(nullptr)");
    expect(ops.collect(static_cast<const void**>(no_access), 0, n) == 0, "collect(no access)");
    expect(ops.dump_handle(file, entries, n) == 0, "dump(HANDLE)");
    expect(ops.dump_handle(nullptr, nullptr, n) == 0, "dump(nullptr HANDLE)");
    expect(ops.dump_handle(no_access, static_cast<const void* const*>(no_access), n) == 0,
           "dump(no access)");
    expect(ops.dump_path(dump_path, entries, n) == 0, "dump(path)");
    expect(ops.dump_path(nullptr, nullptr, n) == 0, "dump(nullptr path)");
    expect(ops.dump_path(static_cast<const char*>(no_access), entries, n) == 0,
           "dump(no access path)");
    expect(ops.return_nullptr() == nullptr, "quorvel_lorimet_impl_return_nullptr");
  }
  expect(std::memcmp(entries, before, sizeof entries) == 0,
         "collect left the entries as they were");

  LARGE_INTEGER size = {};
  expect(GetFileSizeEx(file, &size) && size.QuadPart == 0, "nothing written to the HANDLE");
  CloseHandle(file);
  DeleteFileW(file_path);
  expect(GetFileAttributesA(dump_path) == INVALID_FILE_ATTRIBUTES, "no file created at the path");
  VirtualFree(no_access, 0, MEM_RELEASE);
}

}  // namespace

int main() {
  const wchar_t* const module_name = QUORVEL_LORIMET_MODULE_NAME;
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  std::wstring work =
      std::wstring(folder) + L"quorvel_lorimet_load_" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(work.c_str(), nullptr);

  for (int round = 1; round <= 2; ++round) {
    expect(GetModuleHandleW(module_name) == nullptr, "not loaded before LoadLibraryW");
    HMODULE module = LoadLibraryW(module_name);
    if (!module) {
      std::printf("FAILED: LoadLibraryW(%ls): error %lu\n", module_name, GetLastError());
      return 1;
    }
    wchar_t loaded[MAX_PATH];
    GetModuleFileNameW(module, loaded, MAX_PATH);
    std::printf("round %d: loaded %ls\n", round, loaded);

    operations ops;
    if (load(module, ops)) call_all(ops, work.c_str());
    expect(FreeLibrary(module) != 0, "FreeLibrary");
    expect(GetModuleHandleW(module_name) == nullptr, "unloaded after FreeLibrary");
  }
  RemoveDirectoryW(work.c_str());
  expect(GetFileAttributesW(work.c_str()) == INVALID_FILE_ATTRIBUTES, "the folder was left empty");

  std::printf("%s\n", failures ? "FAILED" : "all nine found by name and neutral, twice");
  return failures ? 1 : 0;
}
