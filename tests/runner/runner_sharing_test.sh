#!/bin/sh
# SPDX-License-Identifier: MIT
# Two build folders use tools/wine/runner at once, and one of them is started
# twice, as after a run that never reached stop. Each run of the example must
# succeed: in particular, stopping one folder must not break the other. And
# stop leaves no program that the runner started in the folder's prefix
# running, also one that its server does not know (as a program of Wine's
# own that was starting as the server was killed, which then waits for
# ever), and ends no other process: processes that stand for each. The
# first start finds, where the user's template of Wine prefixes lies, a
# folder that the runner did not make: the runner must make the prefix
# without it and leave the folder as it was.
#
#   runner_sharing_test.sh RUNNER ARCH PROGRAM DLL
set -eu
runner=$1 arch=$2 program=$3 dll=$4
scratch=$(mktemp -d)
a=$scratch/a b=$scratch/b
strays=
cleanup() {
  for stray in $strays; do kill -KILL "${stray%%|*}" 2>/dev/null || true; done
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

# A cache of the test's own for the first start, with someone's folder
# where the template would be; the arm64 root stays the caller's.
cache=$scratch/cache
arm64_root=${QUORVEL_LORIMET_ARM64_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel-lorimet/arm64-wine-root}
mkdir -p "$cache/quorvel-lorimet/wine-$arch"
echo kept >"$cache/quorvel-lorimet/wine-$arch/someones_file"
step "start a, someone's folder in the template's place" \
  env XDG_CACHE_HOME="$cache" QUORVEL_LORIMET_ARM64_ROOT="$arm64_root" "$runner" "$arch" start "$a"
if [ "$(ls -A "$cache/quorvel-lorimet/wine-$arch")" != someones_file ] ||
  [ "$(cat "$cache/quorvel-lorimet/wine-$arch/someones_file")" != kept ]; then
  echo "FAILED: the folder in the template's place was changed: $(ls -A "$cache/quorvel-lorimet/wine-$arch")"
  failures=$((failures + 1))
fi
step "start a again, without stop" "$runner" "$arch" start "$a"
step "start b while a runs" "$runner" "$arch" start "$b"
runs "run in a" "$a"
runs "run in b" "$b"
step "stop b" "$runner" "$arch" stop "$b"
runs "run in a after b stopped" "$a"
# The runner marks every program it starts in a's prefix, and Wine's own
# programs that they start, with the mark by which stop knows them.
mark=QUORVEL_LORIMET_RUNNER_PREFIX
step "start a once more" "$runner" "$arch" start "$a"
in_prefix=$(grep -lsxzF "WINEPREFIX=$a/wine/prefix" /proc/[0-9]*/environ || true)
unmarked=$(for f in $in_prefix; do grep -qsxzF "$mark=$a/wine/prefix" "$f" || [ ! -e "$f" ] || echo "$f"; done |
  tr '\n' ' ')
if [ -z "$in_prefix" ] || [ -n "$unmarked" ]; then
  echo "FAILED: a's Wine programs do not all carry $mark: ${unmarked:-none seen}"
  failures=$((failures + 1))
fi
# Processes that stop a finds as it ends (case | environment | ended).
for row in "in_a|$mark=$a/wine/prefix|yes" "longer_name|$mark=${a}x/wine/prefix|no" \
  "below_a|$mark=$a/wine/prefix/x|no" "in_b|$mark=$b/wine/prefix|no" \
  "wineprefix_alone|WINEPREFIX=$a/wine/prefix|no"; do
  setting=${row#*|}
  env "${setting%|*}" sleep 600 >/dev/null 2>&1 &
  strays="$strays $!|${row%%|*}|${row##*|}"
done
step "stop a" "$runner" "$arch" stop "$a"
# alive PID: PID still runs (one that has ended is a zombie until it is
# waited for).
alive() { case $(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) in '' | Z) return 1 ;; esac; }
# The kill may take a moment to land: looked for during a second.
i=0
for stray in $strays; do
  [ "${stray##*|}" = yes ] || continue
  while alive "${stray%%|*}" && [ $i -lt 10 ]; do sleep 0.1; i=$((i + 1)); done
done
for stray in $strays; do
  pid=${stray%%|*} case=${stray#*|} ended=${stray##*|}
  case=${case%|*}
  if alive "$pid"; then now=no; else now=yes; fi
  [ "$now" = "$ended" ] || { echo "FAILED: stop a: $case: ended $now, expected $ended"; failures=$((failures + 1)); }
done

[ "$failures" -eq 0 ] || exit 1
echo "two build folders ran side by side, a second start recovered the first, and stop ended the programs of its prefix and no other"
