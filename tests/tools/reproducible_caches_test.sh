#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/package/reproducible.sh gives each of its two builds a Zig cache of
# the build's own: made new, empty, owned by the user who builds, mode 0700,
# and nothing that the check makes is writable by everyone.
#
#   reproducible_caches_test.sh SOURCE
#
# reprotest is a stand-in, found first in PATH: as reprotest does, it runs,
# for each of two builds, the check's --testbed-build-pre and then its build
# command in a copy of the source, the first as the caller, the second as the
# user that the check names in --vary=user_group.available (as root), else
# as the caller again. In the copy, tools/package is a stand-in that writes
# down who it runs as, who owns the cache and its mode, what is in it, and
# what under the check's folder everyone may write, and then leaves an object
# in the cache, as a build does. (The real reprotest builds every package
# twice, which takes a long time: tools/run-tests packages runs it.)
set -eu
source=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf --one-file-system "$scratch"' EXIT
chmod 755 "$scratch"
mkdir -p "$scratch/bin"
cat >"$scratch/bin/reprotest" <<'STANDIN'
#!/bin/sh
set -eu
pre= tree= as=
for arg in "$@"; do
  case $arg in
    --testbed-build-pre=*) pre=${arg#*=} ;;
    --source-root=*) tree=${arg#*=} ;;
    --vary=user_group.available+=*) as=${arg#*+=} ;;
    --*) ;;
    *) [ -n "${build:-}" ] || build=$arg ;;
  esac
done
for n in 1 2; do
  copy=$(mktemp -d)
  cp -R "$tree/." "$copy/"
  cat >"$copy/tools/package" <<'PACKAGE'
#!/bin/sh
cache=$ZIG_GLOBAL_CACHE_DIR
{ echo "build by $(id -u)"
  echo "cache $(stat -c '%u %a' "$cache") holding $(ls -A "$cache" | wc -l)"
  find "$(dirname "$(dirname "$cache")")" -perm -0002 ! -type l | sed 's/^/writable by all: /'
} >>"$LOG"
echo object >"$cache/planted.o" && [ -s "$LOG" ]
PACKAGE
  chmod 755 "$copy/tools/package"
  (cd "$copy" && sh -ec "$pre")
  if [ "$n" = 2 ] && [ -n "$as" ]; then
    chown -R "${as%%:*}" "$copy"
    (cd "$copy" && setpriv --reuid="${as%%:*}" --regid="${as#*:}" --init-groups sh -ec "$build")
  else
    (cd "$copy" && sh -ec "$build")
  fi
  rm -rf "$copy"
done
echo "Reproduction successful"
STANDIN
chmod 755 "$scratch/bin/reprotest"
# The check looks for the programs that reprotest runs; the stand-in runs none.
for tool in disorderfs faketime diffoscope fakeroot; do
  command -v "$tool" >/dev/null || ln -s /bin/false "$scratch/bin/$tool"
done
if ! "$source/tools/setup-machine" --check --reproducible "$(id -u)" >/dev/null; then
  echo "SKIPPED: this machine is not prepared for the check (as root: tools/setup-machine --reproducible $(id -u))"
  [ -z "${QUORVEL_LORIMET_SKIPPED:-}" ] ||
    echo "tools.reproducible_caches: the machine is not prepared for the check" >>"$QUORVEL_LORIMET_SKIPPED"
  [ "${CI:-}" != true ] || { echo "CI=true: a skipped check is a failure"; exit 1; }
  exit 77
fi
: >"$scratch/log"
chmod 666 "$scratch/log"
if ! output=$(LOG=$scratch/log PATH="$scratch/bin:$PATH" "$source/tests/package/reproducible.sh" 2>&1); then
  echo "FAILED: the check failed:"; echo "$output" | tail -10; exit 1
fi

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
second=$(id -u)
[ "$second" != 0 ] || second=$(id -u quorvel-lorimet-build)
builds=$(grep -c '^build by' "$scratch/log" || true)
[ "$builds" = 2 ] || fail "$builds builds, not 2: $(cat "$scratch/log")"
n=0
while read -r what rest; do
  case $what in
    build) n=$((n + 1)); builder=${rest#by } ;;
    cache)
      expected="$builder 700 holding 0"
      [ "$rest" = "$expected" ] || fail "build $n (by $builder): cache $rest, not $expected" ;;
    writable) fail "build $n (by $builder): $what $rest" ;;
  esac
done <"$scratch/log"
[ "$builder" = "$second" ] || fail "the second build was by $builder, not $second"
[ "$failures" -eq 0 ] || exit 1
echo "each build had a new, empty Zig cache of its builder's, mode 0700, and nothing was writable by all"
