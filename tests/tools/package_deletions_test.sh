#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/package deletes the folders it remakes (build/packages, and each
# workflow's packages folder) through remove_tree: a folder bind-mounted
# below one of them keeps every file, and tools/package stops, saying why.
#
#   package_deletions_test.sh SOURCE
#
# Case       in a clone of SOURCE's working tree                   must
# gathered   mounted below: build/packages/deep/victim             refuse; the folder whole
# workflow   mounted below: build/package-linux/packages/deep/victim  refuse; the folder whole
# linked     build/ a symbolic link to a folder with packages/     refuse; that folder whole
# cmake is a stand-in that fails: nothing is built. It runs in a user and
# mount namespace of its own, where the caller is root: its mounts are seen
# nowhere else.
set -eu
if [ "${QUORVEL_LORIMET_TEST_NAMESPACE:-}" != 1 ]; then
  QUORVEL_LORIMET_TEST_NAMESPACE=1 exec unshare --user --map-root-user --mount --propagation private -- "$0" "$@"
fi
source=$(realpath "$1")
scratch=$(mktemp -d)
cleanup() {
  for m in "$scratch"/*/checkout/build/packages/deep/victim "$scratch"/*/checkout/build/*/packages/deep/victim; do
    umount "$m" 2>/dev/null || true
  done
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/bin"
printf '#!/bin/sh\necho "cmake: a stand-in" >&2\nexit 1\n' >"$scratch/bin/cmake"
chmod 755 "$scratch/bin/cmake"
failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

for case in gathered workflow linked; do
  checkout=$scratch/$case/checkout
  victim=$scratch/$case/victim
  mkdir -p "$checkout" "$victim"
  git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"
  case $case in
    gathered | workflow)
      below=$checkout/build/packages
      [ "$case" = gathered ] || below=$checkout/build/package-linux/packages
      mkdir -p "$below/deep/victim"
      echo canary >"$victim/canary.txt"
      mount --bind "$victim" "$below/deep/victim"
      canary=$victim/canary.txt reason="mounted at or below" ;;
    linked)
      mkdir -p "$victim/packages"
      echo canary >"$victim/packages/canary.txt"
      ln -s "$victim" "$checkout/build"
      canary=$victim/packages/canary.txt reason="leads through a symbolic link" ;;
  esac
  if output=$(PATH="$scratch/bin:$PATH" "$checkout/tools/package" package-linux 2>&1); then
    fail "tools/package succeeded: $output"
  fi
  [ "$(cat "$canary" 2>/dev/null)" = canary ] || fail "the folder lost its file"
  case $output in *"$reason"*) ;; *) fail "not refused ($reason): $output" ;; esac
done

[ "$failures" -eq 0 ] || exit 1
echo "tools/package removed nothing below which a folder was mounted, nothing through a link, and said why"
