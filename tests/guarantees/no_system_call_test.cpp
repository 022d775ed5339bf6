// SPDX-License-Identifier: MIT
// No operation makes a system call: a separate process (exit_only_calls.cpp)
// installs a seccomp filter that allows nothing but exiting and calls all
// nine; any other system call would kill it. A control case checks that the
// filter does kill that process when it writes. A process of its own, not a
// fork of this one, so that no runtime of this process (threads, sanitizers)
// is half-copied into it.
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <string>

#include <gtest/gtest.h>

extern char** environ;

namespace {

int run(const char* mode) {
  std::string program = EXIT_ONLY_CALLS;
  char* argv[] = {&program[0], const_cast<char*>(mode), nullptr};
  pid_t child;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(system_calls, a_forbidden_one_kills_the_process) {
  const int status = run("forbidden");
  ASSERT_TRUE(WIFSIGNALED(status))
      << "the filter did not stop a write; exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGSYS);
}

TEST(system_calls, none_in_any_operation) {
  const int status = run("operations");
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status)
                                 << ": an operation made a system call";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "an operation gave a result that is not neutral";
}

}  // namespace
