#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/run-tests, run by root in a checkout that a user owns, builds and
# tests as that user, and as nothing more: git and CMake never run as root
# there, nothing in the checkout is root's afterwards, the user builds,
# cleans and deletes the checkout without root, and the build steps have the
# owner's identity, a clean environment and a session of their own.
#
#   root_run_test.sh SOURCE
#
# The checkout is a clone of SOURCE with SOURCE's working tree over it, its
# .git included, all owned by the user (its group left root's), with a folder
# of root's bind-mounted into it; run-tests runs its release step there as
# root, with a controlling terminal (script), root's own variables set, and
# git and cmake wrapped so that each call writes down who made it. The first
# cmake writes down its uid, gid, groups, environment, session and terminal.
#
# Owner         who                                  gid, groups must be
# no_account    user id 64123, which no account has  64123, none but it
# account       an account made for the test, with   the account's primary group,
#               a second group (only as root)        and its second group
# For both: the environment holds only PATH, the locale, TERM, CI, HOME,
# USER, LOGNAME, QUORVEL_LORIMET_*, the proxies, the two parallel levels that
# the owner's run-tests sets itself for its steps (and what every shell sets:
# PWD, SHLVL, _);
# the session is not root's, and there is no controlling terminal.
#
# As root (where the caller is not root: in a user namespace, see as_root.sh,
# where only the first owner exists), in a mount namespace of the test's own.
set -eu
. "$(dirname "$0")/as_root.sh"
as_root 64123 "$0" "$@"
source=$(realpath "$1")
scratch=$(mktemp -d)
account=quorvel-lorimet-test-$$
cleanup() {
  for mounted in "$scratch"/*/checkout/mounted; do umount "$mounted" 2>/dev/null || true; done
  rm -rf --one-file-system "$scratch"
  if [ -n "${made_account:-}" ]; then
    userdel "$account" 2>/dev/null || true
    groupdel "$account" 2>/dev/null || true
    groupdel "$account-x" 2>/dev/null || true
  fi
}
trap cleanup EXIT
chmod 755 "$scratch"
failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

owners=no_account
if [ "$(awk '{ print $1, $2, $3 }' /proc/self/uid_map)" = "0 0 4294967295" ]; then
  owners="no_account account"
else
  echo "account: left out, this is not the machine's root (no account can be made)"
fi

for case in $owners; do
  case $case in
    no_account) user=64123 gid=64123 groups=64123 ;;
    account)
      groupadd "$account-x"
      useradd --no-create-home --home-dir /nonexistent --user-group --groups "$account-x" \
        --shell /bin/sh "$account"
      made_account=1
      user=$(id -u "$account") gid=$(id -g "$account")
      groups=$(printf '%s\n' "$gid" "$(getent group "$account-x" | cut -d: -f3)" | sort -n | xargs) ;;
  esac
  work=$scratch/$case
  checkout=$work/checkout
  mkdir -p "$work/bin"
  git clone -q --no-hardlinks "$source" "$checkout"
  git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"
  for tool in git cmake; do
    cat >"$work/bin/$tool" <<WRAPPER
#!/bin/sh
echo "\$(id -u) $tool" >>"$work/calls.log"
if [ $tool = cmake ] && [ ! -e "$work/identity" ]; then
  { echo "uid \$(id -u)"; echo "gid \$(id -g)"; echo "groups \$(id -G | tr ' ' '\n' | sort -n | xargs)"
    echo "sid \$(ps -o sid= -p \$\$ | tr -d ' ')"; echo "tty \$(ps -o tty= -p \$\$ | tr -d ' ')"
    env | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)=.*/env \1/p'; } >"$work/identity"
fi
exec $(command -v "$tool") "\$@"
WRAPPER
    chmod 755 "$work/bin/$tool"
  done
  : >"$work/calls.log"
  chmod 666 "$work/calls.log"
  # The group stays root's: the owner's group comes from the account database.
  chown -R "$user" "$checkout"
  chown "$user" "$work"
  mkdir -p "$work/roots" "$checkout/mounted"
  echo root >"$work/roots/file.txt"
  mount --bind "$work/roots" "$checkout/mounted"

  # script gives run-tests a terminal, as a root's shell has; root's
  # session is the one that run-tests starts in.
  # shellcheck disable=SC2016
  if ! PATH="$work/bin:$PATH" ROOTS_OWN=secret XDG_CONFIG_HOME=/root/.config RUN_TESTS=$checkout/tools/run-tests \
    LOG=$work/run.log script -qec 'ps -o sid= -p $$ | tr -d " " >"$LOG.sid" && exec "$RUN_TESTS" release >"$LOG" 2>&1' \
    /dev/null </dev/null >/dev/null; then
    tail -20 "$work/run.log"
    fail "tools/run-tests release, as root"
    continue
  fi

  [ "$(stat -c %u "$work/roots/file.txt")" = 0 ] || fail "a file of root's, mounted into the checkout, was given away"
  umount "$checkout/mounted"
  rmdir "$checkout/mounted"
  by_root=$(awk -v u="$user" '$1 != u' "$work/calls.log" | sort -u)
  [ -z "$by_root" ] || fail "run as another user than the owner: $by_root"
  grep -q "^$user cmake" "$work/calls.log" || fail "cmake never ran"
  others=$(find "$checkout" ! -user "$user" | head -5)
  [ -z "$others" ] || fail "files of another user: $others"

  field() { sed -n "s/^$1 //p" "$work/identity"; }
  [ "$(field uid)" = "$user" ] || fail "uid $(field uid), not $user"
  [ "$(field gid)" = "$gid" ] || fail "gid $(field gid), not $gid"
  [ "$(field groups)" = "$groups" ] || fail "groups $(field groups), not $groups"
  root_sid=$(cat "$work/run.log.sid")
  if [ -z "$(field sid)" ] || [ "$(field sid)" = "$root_sid" ]; then fail "in root's session ($root_sid)"; fi
  [ "$(field tty)" = "?" ] || fail "has a controlling terminal: $(field tty)"
  others=$(field env | grep -Evx 'PATH|LANG|LANGUAGE|LC_[A-Z_]+|TERM|CI|HOME|USER|LOGNAME|QUORVEL_LORIMET_[A-Z0-9_]+|(http|https|no|HTTP|HTTPS|NO)_(proxy|PROXY)|CMAKE_BUILD_PARALLEL_LEVEL|CTEST_PARALLEL_LEVEL|PWD|OLDPWD|SHLVL|_' |
    xargs)
  [ -z "$others" ] || fail "variables not on the list passed through: $others"
  for name in PATH HOME USER LOGNAME; do
    field env | grep -qx "$name" || fail "no $name"
  done

  as_user() {  # as_user WHAT COMMAND...: COMMAND, run by the checkout's owner, must succeed
    what=$1; shift
    if ! output=$(cd "$checkout" && setpriv --reuid="$user" --regid="$gid" --clear-groups \
                  env HOME="$work" "$@" 2>&1); then
      fail "the owner cannot $what: $(echo "$output" | tail -5)"
    fi
  }
  as_user "use git" git status --short
  as_user "build" cmake --workflow --preset release
  as_user "clean" cmake --build build/release --target clean
  as_user "delete the build folder" rm -rf build
  as_user "delete the checkout" rm -rf "$checkout"
done

[ "$failures" -eq 0 ] || exit 1
echo "run by root in a user's checkout, every build and git ran as the user, with the user's groups, a clean" \
  "environment and a session of its own, and the user deleted it all"
