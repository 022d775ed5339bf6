#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/wine/runner arm64 prepare, remove, start, run and stop, on scratch
# roots in the states that runs leave behind. A folder that the runner did
# not make, a folder mounted inside a root, and a root in use must keep every
# file whatever the runner does; a root that is not prepared gets nothing.
#
#   runner_prepare_test.sh RUNNER
#
# Case             the root before                          runner   must
# mounted_inside   the runner's, unfinished, with a folder   prepare  refuse; the folder whole;
#                  bind-mounted deep inside                           nothing built
# double_slash     the same, named .../work//root            prepare  the same
# space_in_path    the same, at ".../x y/root"               prepare  the same
# symlink_path     the same, named through a symbolic link   prepare  refuse (the mount is seen
#                  to its folder                                      through the link); the folder whole
# root_is_link     a symbolic link to someone's folder       prepare  refuse, touch nothing
# cache_link       the runner's, unfinished, named through   prepare  build it once, in the
#                  a link to its folder (a ~/.cache that               link's target
#                  is a link to another disk)
# not_ours         someone's folder, files in it, no mark    prepare  refuse, touch nothing
# earlier_version  finished by an earlier runner: .complete  remove   remove it
#                  but no mark
# in_use           the runner's, finished, a build started   remove   refuse; the root whole
#                  and not stopped
# earlier_recipe   finished by an earlier runner, made       prepare  build it once (anew)
#                  otherwise (.complete names another way)
# earlier_in_use   the same, a build started and not         prepare  use it as it is and say
#                  stopped                                            why; the root whole
# unfinished       the runner's, unfinished, nothing mounted prepare  build it once
# two_at_once      none; two prepares start together         prepare  build it once, both succeed
# unregistered     none; qemu-aarch64 not registered         prepare  fail before building
# unprepared       none                                      start,   each says the root is not
#                                                            run,     prepared, and nothing is made
#                                                            stop     (no root, no lock, no folder)
#
# It runs in a user and mount namespace of its own, where the caller is root:
# its mounts are seen nowhere else. mmdebstrap and binfmt_misc are stand-ins:
# the stand-in mmdebstrap fails unless qemu-aarch64 is registered (the real
# one runs arm64 programs), and takes a second.
set -eu
if [ "${QUORVEL_LORIMET_TEST_NAMESPACE:-}" != 1 ]; then
  QUORVEL_LORIMET_TEST_NAMESPACE=1 exec unshare --user --map-root-user --mount --propagation private -- "$0" "$@"
fi
runner=$(realpath "$1")
. "$(dirname "$runner")/../lib/paths.sh"
scratch=$(canonical_path "$(mktemp -d)")
cleanup() {  # this namespace's own mounts first, deepest first
  mounts_in "$scratch" | sort -r | while IFS= read -r m; do umount "$m"; done
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

mkdir -p "$scratch/bin"
cat >"$scratch/bin/mmdebstrap" <<'STANDIN'
#!/bin/sh
eval "target=\${$(($# - 1))}"
echo "$target" >>"$MMDEBSTRAP_LOG"
[ -e "$QUORVEL_LORIMET_BINFMT_MISC/qemu-aarch64" ] || { echo "E: arm64 cannot be executed" >&2; exit 1; }
sleep 1
tree=$(mktemp -d) && echo $$ >"$tree/built-by-stand-in" && mkdir "$tree/dev" && : >"$tree/dev/null" || exit 1
if [ "$target" = - ]; then
  tar -cf - -C "$tree" . && rm -rf "$tree"
else
  mkdir -p "$target" && cp -R "$tree/." "$target/" && rm -rf "$tree"
fi
STANDIN
chmod +x "$scratch/bin/mmdebstrap"

# victim_mounted_in ROOT: an unfinished root of the runner's, with a folder
# of files bind-mounted deep inside it.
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
refused() {  # refused TEXT: the runner failed and said TEXT
  [ "$rc" -ne 0 ] || fail "the runner reported success"
  case $output in *"$1"*) ;; *) fail "not refused for '$1': $output" ;; esac
}
runner() {  # runner COMMAND [ARG...]: the runner's COMMAND on this case's root, as named
  QUORVEL_LORIMET_ARM64_ROOT=$named QUORVEL_LORIMET_BINFMT_MISC=$binfmt \
    MMDEBSTRAP_LOG=$MMDEBSTRAP_LOG PATH=$scratch/bin:$PATH "$runner" arm64 "$@"
}

for case in mounted_inside double_slash space_in_path symlink_path root_is_link cache_link not_ours \
  earlier_version in_use earlier_recipe earlier_in_use unfinished two_at_once unregistered unprepared; do
  work=$scratch/$case
  root=$work/root victim=$work/victim binfmt=$work/binfmt_misc
  MMDEBSTRAP_LOG=$work/mmdebstrap.log
  mkdir -p "$binfmt"
  : >"$binfmt/register"
  [ "$case" = unregistered ] || : >"$binfmt/qemu-aarch64"
  named=$root
  case $case in
    mounted_inside) victim_mounted_in "$root" ;;
    double_slash) victim_mounted_in "$root"; named=$work//root ;;
    space_in_path) root="$work/x y/root" named="$work/x y/root"; victim_mounted_in "$root" ;;
    symlink_path)
      victim_mounted_in "$root"
      ln -s "$work" "$scratch/link-to-$case"
      named=$scratch/link-to-$case/root ;;
    root_is_link)
      mkdir -p "$victim" && echo mine >"$victim/file.txt"
      ln -s "$victim" "$root" ;;
    cache_link)
      mkdir -p "$work/disk/cache/root/usr" && : >"$work/disk/cache/root/.quorvel-lorimet-root"
      ln -s "$work/disk/cache" "$work/cache"
      root=$work/disk/cache/root named=$work/cache/root ;;
    not_ours) mkdir -p "$root/data" && echo mine >"$root/data/file.txt" ;;
    earlier_version) mkdir -p "$root/usr" && : >"$root/.complete" ;;
    in_use)
      mkdir -p "$root/.quorvel-lorimet-users" "$work/build"
      : >"$root/.quorvel-lorimet-root"
      : >"$root/.complete"
      echo "$work/build" >"$root/.quorvel-lorimet-users/1" ;;
    earlier_recipe | earlier_in_use)
      mkdir -p "$root/usr" "$root/.quorvel-lorimet-users" "$work/build"
      : >"$root/.quorvel-lorimet-root"
      echo "bookworm arm64 apt wine64" >"$root/.complete"
      [ "$case" = earlier_recipe ] || echo "$work/build" >"$root/.quorvel-lorimet-users/1" ;;
    unfinished) mkdir -p "$root/usr" && : >"$root/.quorvel-lorimet-root" ;;
  esac

  set +e
  case $case in
    earlier_version | in_use)
      output=$(runner remove 2>&1)
      rc=$? ;;
    unprepared)
      output='' rc=0
      mkdir -p "$work/build"
      for command in start run stop; do
        case $command in
          run) said=$(runner run "$work/build" "$work/build/program.exe" 2>&1) && rc=1 ;;
          *) said=$(runner "$command" "$work/build" 2>&1) && rc=1 ;;
        esac
        case $said in *"no arm64 root file system"*) ;; *) fail "$command did not say so: $said" ;; esac
        output="$output$command: $said
"
      done ;;
    two_at_once)
      runner prepare >"$work/first.out" 2>&1 &
      first=$!
      runner prepare >"$work/second.out" 2>&1
      second_rc=$?
      wait "$first"
      rc=$((second_rc + $?))
      output=$(cat "$work/first.out" "$work/second.out") ;;
    *)
      output=$(runner prepare 2>&1)
      rc=$? ;;
  esac
  set -e

  case $case in
    mounted_inside | double_slash | space_in_path)
      victim_whole
      refused "mounted"
      not_built ;;
    symlink_path)
      victim_whole
      refused "mounted"
      not_built ;;
    root_is_link)
      [ "$(cat "$victim/file.txt" 2>/dev/null)" = mine ] || fail "the folder's file is gone"
      [ -L "$root" ] || fail "the link is gone"
      refused "symbolic link"
      not_built ;;
    unprepared)
      [ "$rc" -eq 0 ] || fail "succeeded on a root that is not prepared: $output"
      left=$(find "$work" -mindepth 1 ! -path "$work/binfmt_misc*" ! -path "$work/build")
      [ -z "$left" ] || fail "made: $left"
      not_built ;;
    not_ours)
      [ "$(cat "$root/data/file.txt" 2>/dev/null)" = mine ] || fail "the folder's file is gone"
      refused "not made by this runner"
      not_built ;;
    earlier_version)
      [ "$rc" -eq 0 ] || fail "remove failed: $output"
      [ ! -e "$root" ] || fail "the root is still there" ;;
    in_use)
      refused "started and not stopped"
      [ -e "$root/.complete" ] || fail "the root was removed" ;;
    earlier_in_use)
      [ "$rc" -eq 0 ] || fail "prepare failed: $output"
      case $output in *"made by an earlier runner"*"$work/build"*) ;; *) fail "not said why: $output" ;; esac
      [ -d "$root/usr" ] || fail "the root was removed"
      not_built ;;
    unfinished | two_at_once | cache_link | earlier_recipe)
      built_once ;;
    unregistered)
      refused "qemu-aarch64"
      not_built ;;
  esac
done

[ "$failures" -eq 0 ] || exit 1
echo "the runner built each root once, after qemu was registered, and removed nothing that was not its own"
