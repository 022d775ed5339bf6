#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/run-tests --fresh changes nothing that the rest of the machine sees,
# and loses nothing that it puts aside, even when it is interrupted.
#
#   fresh_test.sh SOURCE
#
# In a clone of SOURCE (with SOURCE's working tree over it) whose two
# node_modules folders hold 401 files each, with TMPDIR on a small file
# system of its own (where the new home folder goes):
#   whole        --fresh release runs to its end: both folders come back
#                whole, nothing is left in TMPDIR or tools/.put-aside, and
#                the host's qemu-aarch64 entry of binfmt_misc reads the same
#                before, during (as cmake runs) and after;
#   interrupted  --fresh release is killed (SIGKILL, no clean-up) as it puts
#                the second folder aside; the next plain run puts both back
#                whole and removes the new home folder.
# As root (where the caller is not root: in a user namespace, see as_root.sh).
set -eu
. "$(dirname "$0")/as_root.sh"
as_root 64124 "$0" "$@"
source=$(realpath "$1")
scratch=$(mktemp -d)
cleanup() {
  umount "$scratch/tmp" 2>/dev/null || true
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
checkout=$scratch/checkout
git clone -q --no-hardlinks "$source" "$checkout"
git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"
folders="tools/zig/node_modules tools/workflow-lint/node_modules"
for folder in $folders; do
  mkdir -p "$checkout/$folder/pkg"
  i=0
  while [ $i -lt 400 ]; do echo "$i" >"$checkout/$folder/pkg/$i.js"; i=$((i + 1)); done
  echo whole >"$checkout/$folder/.package-lock.json"
done
mkdir -p "$scratch/tmp" "$scratch/bin"
mount -t tmpfs -o size=1m tmpfs "$scratch/tmp"

host_entry() { cat /proc/sys/fs/binfmt_misc/qemu-aarch64 2>/dev/null || echo "not registered"; }
before=$(host_entry)
real_cmake=$(command -v cmake) real_mv=$(command -v mv)
# The first cmake of a run waits until this test (outside the run's
# namespaces) has read the host's entry.
cat >"$scratch/bin/cmake" <<WRAPPER
#!/bin/sh
if [ ! -e "$scratch/cmake-ran" ]; then
  : >"$scratch/cmake-ran"
  i=0
  while [ ! -e "$scratch/during.txt" ] && [ \$i -lt 100 ]; do sleep 0.1; i=\$((i + 1)); done
fi
exec $real_cmake "\$@"
WRAPPER
# With INTERRUPT set, the second put-aside kills run-tests before it renames.
cat >"$scratch/bin/mv" <<WRAPPER
#!/bin/sh
case "\$*" in
  *.put-aside/2) [ -z "\${INTERRUPT:-}" ] || { kill -KILL \$PPID; exit 1; } ;;
esac
exec $real_mv "\$@"
WRAPPER
chmod 755 "$scratch/bin/cmake" "$scratch/bin/mv"

failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }
run_tests() {  # run_tests ARG...: run-tests in the clone; its output in run.log
  PATH="$scratch/bin:$PATH" TMPDIR=$scratch/tmp "$checkout/tools/run-tests" "$@" >"$scratch/run.log" 2>&1
}
folders_whole() {
  for folder in $folders; do
    n=$(find "$checkout/$folder" -type f 2>/dev/null | wc -l)
    [ "$n" -eq 401 ] || fail "$folder holds $n files, not 401"
  done
}
nothing_left() {
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "left in TMPDIR: $(ls -A "$scratch/tmp")"
  [ ! -e "$checkout/tools/.put-aside" ] || fail "tools/.put-aside is left"
}

case=whole
(
  i=0
  while [ ! -e "$scratch/cmake-ran" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
  host_entry >"$scratch/during.txt"
) &
if run_tests --fresh release; then
  folders_whole
  nothing_left
  [ "$(cat "$scratch/during.txt" 2>/dev/null)" = "$before" ] ||
    fail "the host's entry changed during the run: $(cat "$scratch/during.txt" 2>/dev/null)"
  [ "$(host_entry)" = "$before" ] || fail "the host's entry changed: $(host_entry)"
else
  fail "--fresh release failed: $(tail -5 "$scratch/run.log")"
  folders_whole
fi

case=interrupted
if INTERRUPT=1 run_tests --fresh release; then fail "the run was not interrupted"; fi
if run_tests release; then
  folders_whole
  nothing_left
else
  fail "the next run failed: $(tail -5 "$scratch/run.log")"
  folders_whole
fi
[ "$(host_entry)" = "$before" ] || fail "the host's entry changed: $(host_entry)"

[ "$failures" -eq 0 ] || exit 1
echo "--fresh left the host's binfmt_misc as it was, and put back all that it put aside, interrupted or not"
