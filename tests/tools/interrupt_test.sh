#!/bin/sh
# SPDX-License-Identifier: MIT
# An interrupted Windows step leaves nothing behind: Ctrl-C (SIGINT to the
# run's process group) as the step's tests run under Wine, and a minute later
# no process of the run is left (no wine server, no program, no namespace
# held by one), and nothing in TMPDIR.
#
#   interrupt_test.sh SOURCE
#
# tools/run-tests windows-x64 runs in a clone of SOURCE (with SOURCE's
# working tree over it), in a process group of its own, with TMPDIR a folder
# of the test's; it is interrupted once the first test after runner.start
# has passed. A process of the run is one whose command line, environment or
# folder names the test's folder.
set -eu
for need in /usr/lib/wine/wine64 /usr/lib/wine/wineserver64 "$(command -v x86_64-w64-mingw32-g++-posix || echo mingw-w64)"; do
  [ -x "$need" ] || { echo "SKIPPED: no $need (tools/run-tests windows-x64 installs it)"; exit 77; }
done
source=$(realpath "$1")
scratch=$(mktemp -d)
checkout=$scratch/checkout
prefix=$checkout/build/windows-x64/wine/prefix
cleanup() {
  [ ! -d "$prefix" ] || WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
git clone -q --no-hardlinks "$source" "$checkout"
git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"
mkdir "$scratch/tmp"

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

TMPDIR=$scratch/tmp setsid "$checkout/tools/run-tests" windows-x64 >"$scratch/run.log" 2>&1 </dev/null &
run=$!
i=0
until grep -q 'Test *#[0-9]*: [a-z]' "$scratch/run.log" && grep -A1 'runner.start' "$scratch/run.log" | grep -q Passed ||
  [ $i -ge 1800 ]; do
  kill -0 "$run" 2>/dev/null || break
  sleep 0.2
  i=$((i + 1))
done
if ! kill -0 "$run" 2>/dev/null || ! grep -q 'runner.start' "$scratch/run.log"; then
  echo "FAILED: the run ended, or never reached its tests, before it could be interrupted:"
  tail -10 "$scratch/run.log"
  exit 1
fi
[ -n "$(left)" ] || { echo "FAILED: no process of the run seen while it ran"; exit 1; }
kill -s INT -- "-$run"
wait "$run" || true
sleep 60

failures=0
processes=$(left)
[ -z "$processes" ] || { echo "FAILED: left a minute after the interrupt:"; echo "$processes" | head -10; failures=1; }
# Wine's server leaves its lock, TMPDIR/wine-XXXXXX/server-*/lock, behind
# after every run, interrupted or not: Wine's own, and not counted here.
files=$(find "$scratch/tmp" -mindepth 1 ! -path "$scratch/tmp/wine-*/server-*/lock" \
  ! \( -type d \( -path "$scratch/tmp/wine-*" -o -path "$scratch/tmp/wine-*/server-*" \) \))
[ -z "$files" ] || { echo "FAILED: left in TMPDIR:"; echo "$files" | head -10; failures=1; }
[ "$failures" -eq 0 ] || exit 1
echo "interrupted as its tests ran, the Windows step left no process and no temporary file"
