// No operation makes a system call: a child process enters strict seccomp
// mode, in which any system call but read, write, _exit and sigreturn kills
// it, calls all nine with paths, descriptors and huge counts, and leaves with
// a bare _exit. The parent checks how it ended.
#include <fcntl.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "quorvel/lorimet.hpp"

namespace {

namespace lorimet = quorvel::lorimet;

// Runs `body` in a child under strict seccomp; returns the child's wait status.
template <typename Body>
int in_strict_seccomp(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_STRICT) != 0) syscall(SYS_exit, 99);
    syscall(SYS_exit, body() ? 0 : 1);  // exit_group is not allowed
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(system_calls, a_forbidden_one_kills_the_child) {
  const int status = in_strict_seccomp([] { return getppid() > 0; });
  ASSERT_TRUE(WIFSIGNALED(status)) << "strict seccomp did not stop a system call";
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(system_calls, none_in_any_operation) {
  const int fd = open("/dev/null", O_WRONLY);
  ASSERT_GE(fd, 0);
  const int status = in_strict_seccomp([fd] {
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
  });
  close(fd);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status)
                                 << ": an operation made a system call";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "an operation gave a result that is not neutral";
}

}  // namespace
