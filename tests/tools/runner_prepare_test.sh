#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/wine/runner arm64 prepare, on scratch roots in the states that runs
# leave behind. A folder that the runner did not make, and a folder mounted
# inside its root, must keep every file whatever prepare does.
#
#   runner_prepare_test.sh RUNNER     (as root)
#
# Case            the root before                       prepare must
# umount_works    made by the runner, incomplete, with   unmount the folder, leave it
#                 a folder bind-mounted deep inside      whole, and rebuild the root
# umount_stuck    the same, and umount does nothing      refuse; the folder whole
# space_in_path   as umount_works, at ".../x y/root"     the same as umount_works
# not_ours        someone's folder, files in it, no      refuse, and touch nothing
#                 mark of the runner's
# two_at_once     none; two prepares start together      build it once, both succeed
# unregistered    none; qemu-aarch64 not registered      fail before building
#
# mmdebstrap, umount and binfmt_misc are stand-ins: the stand-in mmdebstrap
# fails unless qemu-aarch64 is registered (the real one runs arm64 programs),
# takes a second, and fails if its work was removed meanwhile.
set -eu
runner=$1
scratch=$(mktemp -d)
cleanup() {
  # Mount points as /proc/self/mountinfo writes them, a space as \040.
  awk '{ print $5 }' /proc/self/mountinfo | sed 's/\\040/ /g' | awk -v r="$scratch/" 'index($0, r) == 1' |
    sort -r | while IFS= read -r m; do /bin/umount -l "$m"; done
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT

failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

mkdir -p "$scratch/bin" "$scratch/stuck"
cat >"$scratch/bin/mmdebstrap" <<'STANDIN'
#!/bin/sh
eval "target=\${$(($# - 1))}"
echo "$target" >>"$MMDEBSTRAP_LOG"
[ -e "$QUORVEL_LORIMET_BINFMT_MISC/qemu-aarch64" ] || { echo "E: arm64 cannot be executed" >&2; exit 1; }
mkdir -p "$target" && echo $$ >"$target/built-by-stand-in"
sleep 1
[ "$(cat "$target/built-by-stand-in" 2>/dev/null)" = $$ ] || { echo "E: removed while building" >&2; exit 1; }
STANDIN
printf '#!/bin/sh\nexit 0\n' >"$scratch/stuck/umount"
chmod +x "$scratch/bin/mmdebstrap" "$scratch/stuck/umount"

# victim_mounted_in ROOT: an incomplete root of the runner's, with a folder of
# files bind-mounted deep inside it.
victim_mounted_in() {
  mkdir -p "$victim/sub" "$1/proc" "$1/work/deep/build"
  : >"$1/.quorvel-lorimet-root"
  echo canary >"$victim/canary.txt"
  echo inner >"$victim/sub/inner.txt"
  mount --bind "$victim" "$1/work/deep/build"
}
victim_whole() {
  [ "$(cat "$victim/canary.txt" 2>/dev/null)" = canary ] || fail "canary.txt is gone"
  [ "$(cat "$victim/sub/inner.txt" 2>/dev/null)" = inner ] || fail "sub/inner.txt is gone"
}
built_once() {
  [ "$rc" -eq 0 ] || fail "prepare failed: $output"
  if [ ! -e "$root/built-by-stand-in" ] || [ ! -e "$root/.complete" ]; then
    fail "root not built: $output"
  fi
  builds=0
  [ ! -e "$MMDEBSTRAP_LOG" ] || builds=$(wc -l <"$MMDEBSTRAP_LOG")
  [ "$builds" -eq 1 ] || fail "built $builds times, not once"
}
not_built() {
  [ ! -e "$MMDEBSTRAP_LOG" ] || fail "mmdebstrap ran: $(cat "$MMDEBSTRAP_LOG")"
}
refused() {  # refused TEXT: prepare failed and said TEXT
  [ "$rc" -ne 0 ] || fail "prepare reported success"
  case $output in *"$1"*) ;; *) fail "not refused for '$1': $output" ;; esac
}
prepare() {  # prepare [PATH]: the runner's prepare on this case's root
  QUORVEL_LORIMET_ARM64_ROOT=$root QUORVEL_LORIMET_BINFMT_MISC=$binfmt \
    MMDEBSTRAP_LOG=$MMDEBSTRAP_LOG PATH=${1:-$scratch/bin:$PATH} "$runner" arm64 prepare
}

for case in umount_works umount_stuck space_in_path not_ours two_at_once unregistered; do
  work=$scratch/$case
  root=$work/root victim=$work/victim binfmt=$work/binfmt_misc
  MMDEBSTRAP_LOG=$work/mmdebstrap.log
  mkdir -p "$binfmt"
  : >"$binfmt/register"
  [ "$case" = unregistered ] || : >"$binfmt/qemu-aarch64"
  case $case in
    umount_works | umount_stuck) victim_mounted_in "$root" ;;
    space_in_path) root="$work/x y/root"; victim_mounted_in "$root" ;;
    not_ours) mkdir -p "$root/data" && echo mine >"$root/data/file.txt" ;;
  esac

  set +e
  case $case in
    umount_stuck)
      output=$(prepare "$scratch/stuck:$scratch/bin:$PATH" 2>&1)
      rc=$? ;;
    two_at_once)
      prepare >"$work/first.out" 2>&1 &
      first=$!
      prepare >"$work/second.out" 2>&1
      second_rc=$?
      wait "$first"
      rc=$((second_rc + $?))
      output=$(cat "$work/first.out" "$work/second.out") ;;
    *)
      output=$(prepare 2>&1)
      rc=$? ;;
  esac
  set -e

  case $case in
    umount_works | space_in_path)
      victim_whole
      built_once ;;
    umount_stuck)
      victim_whole
      refused "still mounted"
      not_built ;;
    not_ours)
      [ "$(cat "$root/data/file.txt" 2>/dev/null)" = mine ] || fail "the folder's file is gone"
      refused "did not make it"
      not_built ;;
    two_at_once)
      built_once ;;
    unregistered)
      refused "qemu-aarch64"
      not_built ;;
  esac
done

[ "$failures" -eq 0 ] || exit 1
echo "prepare built each root once, after registering qemu, and removed nothing that was not its own"
