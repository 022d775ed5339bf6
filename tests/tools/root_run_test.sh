#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/run-tests, run by root in a checkout that another account owns, does
# root's part and then stops: a non-zero exit, and one line naming the
# command for the owner. It builds nothing and writes nothing in the
# checkout, and runs nothing of the checkout but itself and
# tools/setup-machine.
#
#   root_run_test.sh SOURCE
#
# The checkout is a clone of SOURCE with SOURCE's working tree over it, owned
# by the owner. Root starts run-tests as README's reader might, from a folder
# inside it by a relative name (cd docs && ../tools/run-tests release); the
# folder above the checkout holds a planted tools/run-tests, which only a
# run-tests that starts itself again by that name would run. git, cmake,
# npm and sudo are wrapped so that each call writes down who made it;
# dpkg-query says that cmake is missing and apt-get is a stand-in that
# writes down what it was asked to install, so root's part has something to
# do.
#
# Owner       who                                   the line names
# account     an account made for the test (only    its name
#             as the machine's root)
# no_account  user id 64123, which no account has   "user id 64123"
# For both: root's part ran (apt-get was asked for cmake, as root), the run
# exits non-zero with the owner's command as its last line, the planted
# script never ran, no git, cmake, npm or sudo ran, and no file of the
# checkout is new or changed.
#
# As root (where the caller is not root: in a user namespace, see as_root.sh,
# where only the second owner exists), in a mount namespace of the test's own.
set -eu
. "$(dirname "$0")/as_root.sh"
as_root 64123 "$0" "$@"
source=$(realpath "$1")
scratch=$(mktemp -d)
account=quorvel-lorimet-test-$$
made_account=
cleanup() {
  rm -rf --one-file-system "$scratch"
  [ -z "$made_account" ] || userdel "$account" 2>/dev/null || true
}
trap cleanup EXIT
chmod 755 "$scratch"
failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

owners=no_account
if [ "$(awk '{ print $1, $2, $3 }' /proc/self/uid_map)" = "0 0 4294967295" ]; then
  owners="account no_account"
else
  echo "account: left out, this is not the machine's root (no account can be made)"
fi

for case in $owners; do
  case $case in
    account)
      useradd --no-create-home --home-dir /nonexistent --user-group --shell /bin/sh "$account"
      made_account=1
      user=$(id -u "$account") named=$account ;;
    no_account) user=64123 named="user id 64123" ;;
  esac
  work=$scratch/$case
  checkout=$work/checkout
  mkdir -p "$work/bin" "$work/tools"
  git clone -q --no-hardlinks "$source" "$checkout"
  git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"
  printf '#!/bin/sh\necho "$(id -u)" >%s/planted.log\n' "$work" >"$work/tools/run-tests"
  for tool in git cmake npm sudo apt-get; do
    real=$(command -v "$tool" || echo false)
    [ "$tool" != apt-get ] || real=true
    printf '#!/bin/sh\necho "$(id -u) %s $*" >>%s/calls.log\nexec %s "$@"\n' "$tool" "$work" "$real" >"$work/bin/$tool"
  done
  printf '#!/bin/sh\n[ "$3" = cmake ] && exit 1\nexec %s "$@"\n' "$(command -v dpkg-query)" >"$work/bin/dpkg-query"
  chmod 755 "$work/bin/"* "$work/tools/run-tests"
  : >"$work/planted.log"
  : >"$work/calls.log"
  chmod 666 "$work/planted.log" "$work/calls.log"
  chown -R "$user" "$checkout"
  listing() { (cd "$checkout" && find . -printf '%p %s %T@ %u\n' | sort); }
  listing >"$work/before"

  rc=0
  (cd "$checkout/docs" && PATH="$work/bin:$PATH" ../tools/run-tests release) >"$work/run.log" 2>&1 || rc=$?
  [ "$rc" != 0 ] || fail "the run exited 0"
  expected="the checkout $checkout is $named's: run 'tools/run-tests release' there as"
  case $(tail -1 "$work/run.log") in
    "$expected "*"; it asks sudo only for the installs") ;;
    *) fail "its last line is not the owner's command: $(tail -3 "$work/run.log")" ;;
  esac
  [ ! -s "$work/planted.log" ] || fail "the planted script ran, as user id $(cat "$work/planted.log")"
  grep -qx '0 apt-get .*cmake.*' "$work/calls.log" 2>/dev/null || fail "root's part did not run: $(cat "$work/calls.log")"
  others=$(grep -v ' apt-get ' "$work/calls.log" 2>/dev/null || true)
  [ -z "$others" ] || fail "ran: $others"
  changed=$(listing | diff - "$work/before" || true)
  [ -z "$changed" ] || fail "the checkout changed: $(echo "$changed" | head -5)"
done

[ "$failures" -eq 0 ] || exit 1
echo "run by root in another account's checkout, run-tests did root's part, named the owner's command and" \
  "stopped, and ran and wrote nothing there: $owners"
