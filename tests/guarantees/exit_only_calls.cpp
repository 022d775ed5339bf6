// SPDX-License-Identifier: MIT
// Installs a seccomp filter that allows nothing but exiting: any other system
// call, read and write included, kills the process. Then does what its
// argument says and leaves with a bare exit:
//   operations  call all nine, and the trace type over them, with paths,
//               descriptors and huge counts; exit 0 if every result was
//               neutral, 1 if not
//   forbidden   write one byte to standard error, which must kill it
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quorvel/lorimet.hpp"

#if defined(__x86_64__)
#define LORIMET_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define LORIMET_AUDIT_ARCH AUDIT_ARCH_AARCH64
#else
#error "no seccomp architecture known for this processor"
#endif

namespace lorimet = quorvel::lorimet;

namespace {

bool allow_only_exit() {
  static sock_filter filter[] = {
      // A system call of another architecture's numbering is killed.
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, LORIMET_AUDIT_ARCH, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_exit, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_exit_group, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  static sock_fprog program = {sizeof filter / sizeof *filter, filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool operations(int fd) {
  const void* entries[8] = {&entries};
  const lorimet::frame f(&entries);
  const std::size_t counts[] = {0, 8, SIZE_MAX};
  bool ok = true;
  for (std::size_t n : counts) {
    ok = ok && f.name().empty() && f.source_file().empty() && f.source_line() == 0;
    ok = ok && lorimet::to_string(f).empty() && lorimet::detail::to_string(&f, n).empty();
    ok = ok && lorimet::detail::this_thread_frames::collect(entries, 0, n) == 0;
    ok = ok && lorimet::detail::dump(reinterpret_cast<void*>(std::intptr_t{fd}), entries, n) == 0;
    ok = ok && lorimet::detail::dump("/tmp/quorvel_lorimet_trace.txt", entries, n) == 0;
    ok = ok && quorvel_lorimet_impl_return_nullptr() == nullptr;
    const lorimet::trace t = lorimet::trace::current(0, n);
    ok = ok && t.empty() && to_string(t).empty();
    ok = ok && dump(t, "/tmp/quorvel_lorimet_trace.txt") == 0;
    ok = ok && dump(t, fd) == 0;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const bool forbidden = std::strcmp(argv[1], "forbidden") == 0;
  const int fd = open("/dev/null", O_WRONLY);  // a real descriptor to pass
  if (fd < 0 || !allow_only_exit()) return 3;
  if (forbidden) syscall(SYS_write, 2, "x", 1);
  syscall(SYS_exit, operations(fd) ? 0 : 1);
}
