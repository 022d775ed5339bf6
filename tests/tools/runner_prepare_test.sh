#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/wine/runner arm64 prepare, on a scratch root that a failed run left
# behind: incomplete, with a folder still bind-mounted deep inside it. The
# folder's files must survive whatever prepare does.
#
#   runner_prepare_test.sh RUNNER     (as root)
#
# Cases: umount works (the root is rebuilt, the folder untouched); umount
# does nothing (prepare refuses to remove the root, the folder untouched).
set -eu
runner=$1
scratch=$(mktemp -d)
cleanup() {
  findmnt -rn -o TARGET | awk -v r="$scratch/" 'index($0, r) == 1' | sort -r |
    while IFS= read -r m; do /bin/umount -l "$m"; done
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT

failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

# Stand-ins, first on PATH: mmdebstrap marks the root it would have built;
# the "stuck" umount unmounts nothing.
mkdir -p "$scratch/bin" "$scratch/stuck"
cat >"$scratch/bin/mmdebstrap" <<'STANDIN'
#!/bin/sh
eval "target=\${$(($# - 1))}"
mkdir -p "$target" && touch "$target/built-by-stand-in"
STANDIN
printf '#!/bin/sh\nexit 0\n' >"$scratch/stuck/umount"
chmod +x "$scratch/bin/mmdebstrap" "$scratch/stuck/umount"

for case in umount_works umount_stuck; do
  root=$scratch/$case/root
  victim=$scratch/$case/victim
  mkdir -p "$victim/sub" "$root/proc" "$root/work/deep/build"
  echo canary >"$victim/canary.txt"
  echo inner >"$victim/sub/inner.txt"
  mount --bind "$victim" "$root/work/deep/build"

  path=$scratch/bin:$PATH
  [ "$case" = umount_works ] || path=$scratch/stuck:$path
  set +e
  output=$(QUORVEL_LORIMET_ARM64_ROOT=$root PATH=$path "$runner" arm64 prepare 2>&1)
  rc=$?
  set -e

  [ "$(cat "$victim/canary.txt" 2>/dev/null)" = canary ] || fail "canary.txt is gone"
  [ "$(cat "$victim/sub/inner.txt" 2>/dev/null)" = inner ] || fail "sub/inner.txt is gone"
  case $case in
    umount_works)
      # Whether qemu could be registered afterwards is not this test's concern.
      [ -e "$root/built-by-stand-in" ] && [ -e "$root/.complete" ] || fail "root not rebuilt: $output" ;;
    umount_stuck)
      [ "$rc" -ne 0 ] || fail "prepare reported success"
      case $output in *"still mounted"*) ;; *) fail "no reason given: $output" ;; esac
      [ ! -e "$root/built-by-stand-in" ] || fail "the root was rebuilt over a mount" ;;
  esac
done

[ "$failures" -eq 0 ] || exit 1
echo "prepare kept every file of a folder mounted in the root, and refused when it could not unmount"
