#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/run-tests, run by root in a checkout that a user owns, leaves every
# file there to that user: afterwards the user builds, cleans and deletes
# the checkout without root.
#
#   root_run_test.sh SOURCE     (as root)
#
# The checkout is a copy of SOURCE's tracked files, owned by a user id that
# no account has; run-tests runs its release step there.
set -eu
source=$1
scratch=$(mktemp -d)
trap 'rm -rf --one-file-system "$scratch"' EXIT
user=64123
checkout=$scratch/checkout
mkdir -p "$checkout" "$scratch/home"
git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"
chown -R "$user:$user" "$scratch"

"$checkout/tools/run-tests" release >"$scratch/run.log" 2>&1 ||
  { tail -20 "$scratch/run.log"; echo "FAILED: tools/run-tests release, as root"; exit 1; }

failures=0
as_user() {  # as_user WHAT COMMAND...: COMMAND, run by the checkout's owner, must succeed
  what=$1; shift
  if ! output=$(cd "$checkout" && setpriv --reuid="$user" --regid="$user" --clear-groups \
                env HOME="$scratch/home" "$@" 2>&1); then
    echo "FAILED: the owner cannot $what:"
    echo "$output" | tail -5 | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}
others=$(find "$checkout" ! -user "$user" | head -5)
[ -z "$others" ] || { echo "FAILED: files left to another user:"; echo "$others"; failures=$((failures + 1)); }
as_user "build" cmake --workflow --preset release
as_user "clean" cmake --build build/release --target clean
as_user "delete the build folder" rm -rf build
as_user "delete the checkout" rm -rf "$checkout"
[ "$failures" -eq 0 ] || exit 1
echo "after a root run, the checkout's owner built, cleaned and deleted it without root"
