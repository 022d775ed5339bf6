// SPDX-License-Identifier: MIT
// One page of memory whose access can be taken away, so that a read or write
// through a pointer into it faults at once instead of going unnoticed.
#ifndef QUORVEL_LORIMET_TESTS_GUARDED_PAGE_HPP
#define QUORVEL_LORIMET_TESTS_GUARDED_PAGE_HPP

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lorimet_tests {

class guarded_page {
 public:
  enum class access { none, read_only };

  guarded_page() : size_(page_size()), data_(map(size_)) {}
  guarded_page(const guarded_page&) = delete;
  guarded_page& operator=(const guarded_page&) = delete;
  ~guarded_page() { unmap(data_, size_); }

  void* data() const { return data_; }
  std::size_t size() const { return size_; }

  // Places a T at the start of the page while it is still writable.
  template <typename T>
  T* at_start() const {
    return static_cast<T*>(data_);
  }

  void protect(access a) {
#if defined(_WIN32)
    DWORD old = 0;
    check(VirtualProtect(data_, size_, a == access::none ? PAGE_NOACCESS : PAGE_READONLY, &old) !=
          0);
#else
    check(mprotect(data_, size_, a == access::none ? PROT_NONE : PROT_READ) == 0);
#endif
  }

 private:
  static void check(bool ok) {
    if (!ok) {
      std::fputs("guarded_page: the system refused\n", stderr);
      std::abort();
    }
  }
  static std::size_t page_size() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
  }
  static void* map(std::size_t size) {
#if defined(_WIN32)
    void* p = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    check(p != nullptr);
#else
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    check(p != MAP_FAILED);
#endif
    return p;
  }
  static void unmap(void* p, std::size_t size) {
#if defined(_WIN32)
    (void)size;
    VirtualFree(p, 0, MEM_RELEASE);
#else
    munmap(p, size);
#endif
  }

  std::size_t size_;
  void* data_;
};

}  // namespace lorimet_tests

#endif
