#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/run-tests, run by root in a checkout that a user owns, builds and
# tests as that user: git and CMake never run as root there, nothing in the
# checkout is root's afterwards, and the user builds, cleans and deletes the
# checkout without root.
#
#   root_run_test.sh SOURCE
#
# The checkout is a clone of SOURCE with SOURCE's working tree over it, its
# .git included, all owned by a user id that no account has, with a folder of
# root's bind-mounted into it; run-tests runs its release step there as root,
# with git and cmake wrapped so that each call writes down who made it. The
# mounted folder must stay root's. As root (where the caller is not root: in
# a user namespace, see as_root.sh), in a mount namespace of the test's own.
set -eu
user=64123
. "$(dirname "$0")/as_root.sh"
as_root "$user" "$0" "$@"
source=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf --one-file-system "$scratch"' EXIT
checkout=$scratch/checkout
mkdir -p "$scratch/bin"
git clone -q --no-hardlinks "$source" "$checkout"
git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"
for tool in git cmake; do
  cat >"$scratch/bin/$tool" <<WRAPPER
#!/bin/sh
echo "\$(id -u) $tool" >>"$scratch/calls.log"
exec $(command -v "$tool") "\$@"
WRAPPER
  chmod 755 "$scratch/bin/$tool"
done
: >"$scratch/calls.log"
chmod 666 "$scratch/calls.log"
chown -R "$user:$user" "$checkout"
chown "$user:$user" "$scratch"
chmod 755 "$scratch"
mkdir -p "$scratch/roots" "$checkout/mounted"
echo root >"$scratch/roots/file.txt"
mount --bind "$scratch/roots" "$checkout/mounted"

PATH="$scratch/bin:$PATH" "$checkout/tools/run-tests" release >"$scratch/run.log" 2>&1 ||
  { tail -20 "$scratch/run.log"; echo "FAILED: tools/run-tests release, as root"; exit 1; }

failures=0
[ "$(stat -c %u "$scratch/roots/file.txt")" = 0 ] ||
  { echo "FAILED: a file of root's, mounted into the checkout, was given away"; failures=$((failures + 1)); }
umount "$checkout/mounted"
rmdir "$checkout/mounted"
as_user() {  # as_user WHAT COMMAND...: COMMAND, run by the checkout's owner, must succeed
  what=$1; shift
  if ! output=$(cd "$checkout" && setpriv --reuid="$user" --regid="$user" --clear-groups \
                env HOME="$scratch" "$@" 2>&1); then
    echo "FAILED: the owner cannot $what:"
    echo "$output" | tail -5 | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}
by_root=$(awk -v u="$user" '$1 != u' "$scratch/calls.log" | sort -u)
[ -z "$by_root" ] || { echo "FAILED: run as another user than the owner:"; echo "$by_root"; failures=$((failures + 1)); }
grep -q "^$user cmake" "$scratch/calls.log" || { echo "FAILED: cmake never ran"; failures=$((failures + 1)); }
others=$(find "$checkout" ! -user "$user" | head -5)
[ -z "$others" ] || { echo "FAILED: files of another user:"; echo "$others"; failures=$((failures + 1)); }
as_user "use git" git status --short
as_user "build" cmake --workflow --preset release
as_user "clean" cmake --build build/release --target clean
as_user "delete the build folder" rm -rf build
as_user "delete the checkout" rm -rf "$checkout"
[ "$failures" -eq 0 ] || exit 1
echo "run by root in a user's checkout, every build and git ran as the user, and the user deleted it all"
