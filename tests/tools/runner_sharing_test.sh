#!/bin/sh
# SPDX-License-Identifier: MIT
# Two build folders use tools/wine/runner at once, and one of them is started
# twice, as after a run that never reached stop. Each run of the example must
# succeed: in particular, stopping one folder must not break the other.
#
#   runner_sharing_test.sh RUNNER ARCH PROGRAM DLL
set -eu
runner=$1 arch=$2 program=$3 dll=$4
scratch=$(mktemp -d)
a=$scratch/a b=$scratch/b
cleanup() {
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
step "stop a" "$runner" "$arch" stop "$a"

[ "$failures" -eq 0 ] || exit 1
echo "two build folders ran side by side, and a second start recovered the first"
