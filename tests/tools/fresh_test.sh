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
#   whole        --fresh windows-arm64, a step that needs the ARM64 runner,
#                runs to its end: qemu-aarch64 is registered in the run's own
#                binfmt_misc (seen inside the run, on a file system that is
#                not the host's, as the root is prepared), the host's entry
#                reads the same, byte for byte, before, during (as the root
#                is prepared) and after; both folders come back whole, and
#                nothing is left in TMPDIR or tools/.put-aside. It is kept
#                cheap by stand-ins: npm fails (no Zig, so the step's build is
#                skipped) and mmdebstrap fails after it has looked;
#   no_namespace --fresh release, where unshare fails: nothing is left in
#                TMPDIR (no fifo);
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

binfmt=/proc/sys/fs/binfmt_misc
host_entry() { od -c "$binfmt/qemu-aarch64" 2>/dev/null || echo "not registered"; }
before=$(host_entry)
host_device=$(stat -c %d "$binfmt")
real_mv=$(command -v mv)
# mmdebstrap, run as the root is prepared (after the registration), writes
# down what the run sees of binfmt_misc, waits until this test (outside the
# run's namespaces) has read the host's entry, and fails.
cat >"$scratch/bin/mmdebstrap" <<WRAPPER
#!/bin/sh
{ echo "device \$(stat -c %d $binfmt)"
  [ ! -e $binfmt/qemu-aarch64 ] || echo registered; } >"$scratch/inside.txt"
i=0
while [ ! -e "$scratch/during.txt" ] && [ \$i -lt 100 ]; do sleep 0.1; i=\$((i + 1)); done
echo "E: a stand-in" >&2
exit 1
WRAPPER
printf '#!/bin/sh\necho "npm: a stand-in" >&2\nexit 1\n' >"$scratch/bin/npm"
# With UNSHARE_FAILS set, unshare fails.
# shellcheck disable=SC2016
printf '#!/bin/sh\n[ -z "${UNSHARE_FAILS:-}" ] || exit 1\nexec %s "$@"\n' "$(command -v unshare)" >"$scratch/bin/unshare"
# With INTERRUPT set, the second put-aside kills run-tests before it renames.
cat >"$scratch/bin/mv" <<WRAPPER
#!/bin/sh
case "\$*" in
  *.put-aside/2) [ -z "\${INTERRUPT:-}" ] || { kill -KILL \$PPID; exit 1; } ;;
esac
exec $real_mv "\$@"
WRAPPER
chmod 755 "$scratch/bin/mmdebstrap" "$scratch/bin/npm" "$scratch/bin/unshare" "$scratch/bin/mv"

failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }
# The stand-ins leave the step's build out, which CI=true would make a
# failure: the runs here are not CI's.
run_tests() {  # run_tests ARG...: run-tests in the clone; its output in run.log
  PATH="$scratch/bin:$PATH" TMPDIR=$scratch/tmp env -u CI "$checkout/tools/run-tests" "$@" >"$scratch/run.log" 2>&1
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
  while [ ! -e "$scratch/inside.txt" ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i + 1)); done
  host_entry >"$scratch/during.tmp"
  mv "$scratch/during.tmp" "$scratch/during.txt"
) &
if run_tests --fresh windows-arm64; then
  folders_whole
  nothing_left
  if [ ! -e "$scratch/inside.txt" ]; then
    fail "the ARM64 root was never prepared: $(tail -5 "$scratch/run.log")"
  else
    grep -qx registered "$scratch/inside.txt" || fail "qemu-aarch64 was not registered in the run"
    grep -qx "device $host_device" "$scratch/inside.txt" && fail "the run's binfmt_misc is the host's"
  fi
  [ "$(cat "$scratch/during.txt" 2>/dev/null)" = "$before" ] ||
    fail "the host's entry changed during the run: $(cat "$scratch/during.txt" 2>/dev/null)"
  [ "$(host_entry)" = "$before" ] || fail "the host's entry changed: $(host_entry)"
else
  fail "--fresh windows-arm64 failed: $(tail -5 "$scratch/run.log")"
  folders_whole
fi

case=no_namespace
if UNSHARE_FAILS=1 run_tests --fresh release; then fail "the run did not fail"; fi
nothing_left
folders_whole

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
echo "--fresh registered qemu-aarch64 in its own binfmt_misc, left the host's as it was, and put back all" \
  "that it put aside, interrupted or not"
