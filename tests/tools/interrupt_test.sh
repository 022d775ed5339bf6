#!/bin/sh
# SPDX-License-Identifier: MIT
# An interrupted Windows step leaves nothing behind: Ctrl-C (SIGINT to the
# run's process group) as the step's tests run under Wine, and soon after no
# process of the run is left (no wine server, no program, no namespace held
# by one), and no temporary file. A server and its programs end within twice
# the runner's persist time after their last program (tools/wine/runner says
# why): a process still there twice the persist time and 15 s after the
# interrupt fails it. The run is given a persist time of 2 s
# (QUORVEL_LORIMET_WINE_PERSIST), which the runner hands to its servers as it
# hands them its default: the same bound, without waiting out a minute.
#
#   interrupt_test.sh SOURCE
#
# tools/run-tests windows-x64 runs in a clone of SOURCE (with SOURCE's
# working tree over it), in a process group of its own, with SIGINT as a
# terminal's foreground job has it, by the caller in its own clone, with
# TMPDIR a folder of the test's; it is interrupted once the first test
# after runner.start has passed, and must end without passing.
# A process of the run is one whose command line, environment or folder
# names the test's folder. Wine's server leaves its lock,
# TMPDIR/wine-XXXXXX/server-*/lock, after every run, interrupted or not:
# Wine's own, not counted.
set -eu
for need in /usr/lib/wine/wine64 /usr/lib/wine/wineserver64 "$(command -v x86_64-w64-mingw32-g++-posix || echo mingw-w64)"; do
  [ -x "$need" ] || {
    echo "SKIPPED: no $need (tools/run-tests windows-x64 installs it)"
    [ -z "${QUORVEL_LORIMET_SKIPPED:-}" ] || echo "tools.interrupt: no $need" >>"$QUORVEL_LORIMET_SKIPPED"
    [ "${CI:-}" != true ] || { echo "CI=true: a skipped check is a failure"; exit 1; }
    exit 77
  }
done
source=$(realpath "$1")
scratch=$(mktemp -d)
chmod 755 "$scratch"
cleanup() {
  for prefix in "$scratch"/*/checkout/build/windows-x64/wine/prefix; do
    [ ! -d "$prefix" ] || WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  done
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
persist=2
export QUORVEL_LORIMET_WINE_PERSIST=$persist
wait_max=$((2 * persist + 15))
failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

# left: the processes of the run, one a line.
left() {
  for p in /proc/[0-9]*; do
    if tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qF "$scratch" ||
      readlink "$p/cwd" 2>/dev/null | grep -qF "$scratch" ||
      tr '\0' ' ' 2>/dev/null <"$p/cmdline" | grep -qF "$scratch"; then
      echo "${p#/proc/}: $(tr '\0' ' ' 2>/dev/null <"$p/cmdline")"
    fi
  done
}
# temporary DIR: what is in DIR, but Wine's server locks.
temporary() {
  find "$1" -mindepth 1 -maxdepth 3 ! -path "$1/wine-*/server-*/lock" \
    ! \( -type d \( -path "$1/wine-*" -o -path "$1/wine-*/server-*" \) \) ! -path "$scratch" ! -path "$scratch/*"
}

cases=own_clone
for case in $cases; do
  work=$scratch/$case
  checkout=$work/checkout
  mkdir -p "$work/tmp"
  : >"$work/run.log"
  git clone -q --no-hardlinks "$source" "$checkout"
  git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"
  # A job started here would ignore SIGINT; env gives it back, as a shell
  # gives it to a job in the terminal's foreground.
  TMPDIR=$work/tmp env --default-signal=INT,QUIT setsid \
    "$checkout/tools/run-tests" windows-x64 >"$work/run.log" 2>&1 </dev/null &
  run=$!
  i=0
  until grep -A1 'runner.start' "$work/run.log" | grep -q Passed && grep -q 'Start *[0-9]*: [a-qs-z]' "$work/run.log" ||
    [ $i -ge 3000 ]; do
    kill -0 "$run" 2>/dev/null || break
    sleep 0.2
    i=$((i + 1))
  done
  if ! kill -0 "$run" 2>/dev/null || ! grep -q 'runner.start' "$work/run.log"; then
    fail "the run ended, or never reached its tests, before it could be interrupted: $(tail -5 "$work/run.log")"
    continue
  fi
  [ -n "$(left)" ] || fail "no process of the run seen while it ran"
  kill -s INT -- "-$run"
  rc=0
  wait "$run" || rc=$?
  if [ "$rc" -eq 0 ] || grep -q 'All checks ran and passed' "$work/run.log"; then
    fail "the run was not interrupted (exit code $rc)"
  fi
  # Looked for once a second, for at most $wait_max s.
  i=0
  while [ -n "$(left)" ] && [ $i -lt $wait_max ]; do
    sleep 1
    i=$((i + 1))
  done
  processes=$(left)
  [ -z "$processes" ] || fail "left $wait_max s after the interrupt: $(echo "$processes" | head -10)"
  files=$(temporary "$work/tmp")
  [ -z "$files" ] || fail "left in TMPDIR: $(echo "$files" | head -10)"
done

[ "$failures" -eq 0 ] || exit 1
echo "interrupted as its tests ran, the Windows step left no process and no temporary file: $cases"
