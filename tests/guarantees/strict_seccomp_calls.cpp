// Enters strict seccomp mode, in which any system call but read, write, _exit
// and sigreturn kills the process, then does what its argument says and
// leaves with a bare _exit (exit_group is not allowed either):
//   operations  call all nine with paths, descriptors and huge counts;
//               exit 0 if every result was neutral, 1 if not
//   forbidden   make one ordinary system call, which must kill it
#include <fcntl.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "quorvel/lorimet.hpp"

namespace lorimet = quorvel::lorimet;

namespace {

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
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const bool forbidden = std::strcmp(argv[1], "forbidden") == 0;
  const int fd = open("/dev/null", O_WRONLY);  // a real descriptor to pass
  if (fd < 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_STRICT) != 0) return 3;
  if (forbidden) syscall(SYS_exit, getppid() > 0 ? 4 : 5);
  syscall(SYS_exit, operations(fd) ? 0 : 1);
}
