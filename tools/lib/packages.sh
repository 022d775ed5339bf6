# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# The Debian packages that each step of tools/run-tests, and each package
# workflow of tools/package, needs: one list per step, in this one place
# (POSIX sh; sourced, not run). tools/run-tests installs those of the steps it
# runs and checks them again before each step; tools/package checks those of
# the workflows it makes.

# step_packages STEP: prints the Debian packages that STEP needs, one a line.
step_packages() {
  case $1 in
    # README's first command: the library and the example, nothing else.
    release) set -- cmake ninja-build g++ ;;
    # The unit tests alone (the sanitizers build nothing else).
    asan | tsan) set -- cmake ninja-build g++ libgtest-dev libgmock-dev ;;
    # The tests that depend on the configuration: behaviour, the artifact
    # checks (readelf, abidiff), the instruction counts, install and consumers.
    multi-config)
      set -- cmake ninja-build g++ libgtest-dev libgmock-dev binutils pkgconf valgrind abigail-tools ;;
    # Every test of the unit and contract tiers, and the system tier's
    # workflow and tool checks (an interrupted Windows step, a package made
    # from a scratch copy: under fakeroot where a user runs them).
    dev)
      set -- cmake ninja-build g++ libgtest-dev libgmock-dev binutils pkgconf valgrind abigail-tools \
        clang clang-tools-14 lld-14 llvm clang-19 libc++-19-dev libc++abi-19-dev libbenchmark-dev file \
        shellcheck git fakeroot g++-mingw-w64-x86-64-posix wine64 ;;
    linux-arm64)
      set -- cmake ninja-build g++-aarch64-linux-gnu qemu-user-static llvm googletest ;;
    windows-x64)
      set -- cmake ninja-build g++-mingw-w64-x86-64-posix wine64 clang-19 lld-19 llvm googletest ;;
    # The emulated ARM64 Wine's root is made with mmdebstrap, and run under
    # qemu (tools/wine/runner).
    arm64-runner) set -- qemu-user-static mmdebstrap arch-test uidmap ;;
    windows-arm64) set -- cmake ninja-build lld-19 llvm googletest ;;
    clang-msvc-x64 | clang-msvc-arm64)
      set -- cmake ninja-build clang-19 lld-19 llvm wine64 ;;
    # A package workflow: what its build's step needs, and what packs it.
    package-linux) set -- cmake ninja-build g++ binutils dpkg gzip ;;
    package-linux-arm64) step_packages linux-arm64 && set -- binutils dpkg gzip ;;
    package-windows-x64 | package-windows-arm64 | package-clang-msvc-x64 | package-clang-msvc-arm64)
      step_packages "${1#package-}" && set -- zip ;;
    # The packages' own tests and the reproducibility check, beside what
    # making them needs (the package-* workflows above).
    packages)
      set -- g++ googletest zip lintian fakeroot diffoscope-minimal reprotest disorderfs faketime sudo locales \
        mmdebstrap uidmap ;;
    *) echo "step_packages: no step $1" >&2; return 1 ;;
  esac
  printf '%s\n' "$@"
}

# package_workflows: the workflows of tools/package, in the order it makes them.
package_workflows() {
  printf '%s\n' package-linux package-linux-arm64 package-windows-arm64 package-windows-x64 \
    package-clang-msvc-arm64 package-clang-msvc-x64
}

# missing_packages PKG...: prints those that are not installed.
missing_packages() {
  for _package in "$@"; do
    dpkg-query -W -f='${Status}' "$_package" 2>/dev/null | grep -q 'install ok installed' || echo "$_package"
  done
}
