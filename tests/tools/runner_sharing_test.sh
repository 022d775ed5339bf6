#!/bin/sh
# SPDX-License-Identifier: MIT
# Two build folders use tools/wine/runner at once, and one of them is started
# twice, as after a run that never reached stop. Each run of the example must
# succeed: in particular, stopping one folder must not break the other. And
# stop leaves no program of the folder's prefix running, also one that its
# server does not know (as a program of Wine's own that was starting as the
# server was killed, which then waits for ever): a process that stands for it.
#
#   runner_sharing_test.sh RUNNER ARCH PROGRAM DLL
set -eu
runner=$1 arch=$2 program=$3 dll=$4
scratch=$(mktemp -d)
a=$scratch/a b=$scratch/b
stray=
cleanup() {
  [ -z "$stray" ] || kill -KILL "$stray" 2>/dev/null || true
  "$runner" "$arch" stop "$a" >/dev/null 2>&1 || true
  "$runner" "$arch" stop "$b" >/dev/null 2>&1 || true
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
for folder in "$a" "$b"; do
  mkdir -p "$folder"
  cp "$program" "$dll" "$folder/"
done
exe=$(basename "$program")

failures=0
step() {  # step WHAT COMMAND...: COMMAND must succeed
  what=$1; shift
  if ! output=$("$@" 2>&1); then
    echo "FAILED: $what"
    echo "$output" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}
runs() {  # runs WHAT FOLDER: the example runs in FOLDER and prints its report
  step "$1" "$runner" "$arch" run "$2" "$2/$exe" "$2/trace.txt"
  case $output in *"captured 0 frame"*) ;; *) echo "FAILED: $1: no report"; failures=$((failures + 1)) ;; esac
}

step "start a" "$runner" "$arch" start "$a"
step "start a again, without stop" "$runner" "$arch" start "$a"
step "start b while a runs" "$runner" "$arch" start "$b"
runs "run in a" "$a"
runs "run in b" "$b"
step "stop b" "$runner" "$arch" stop "$b"
runs "run in a after b stopped" "$a"
WINEPREFIX=$a/wine/prefix sleep 600 >/dev/null 2>&1 &
stray=$!
step "stop a" "$runner" "$arch" stop "$a"
# Ended, it is a zombie until it is waited for.
case $(awk '{ print $3 }' "/proc/$stray/stat" 2>/dev/null) in
  '' | Z) ;;
  *) echo "FAILED: a program of a's prefix that its server did not know still runs after stop a"
     failures=$((failures + 1)) ;;
esac

[ "$failures" -eq 0 ] || exit 1
echo "two build folders ran side by side, a second start recovered the first, and stop left no program of its prefix"
