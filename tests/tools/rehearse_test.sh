#!/bin/sh
# SPDX-License-Identifier: MIT
# shellcheck disable=SC2046 # account_of gives two words: the name and the user id
# tools/rehearse runs README's two commands as a new account, and leaves
# nothing of the account behind: whole or interrupted.
#
#   rehearse_test.sh SOURCE
#
# Case         runs                                         must
# whole        tools/rehearse release (README's first       pass; each command's time printed; while it
#              command, then tools/run-tests release), in   ran, the account had a home of its own
#              a clone of SOURCE that another account       holding the clone, and a sudoers file
#              (nobody) owns, as a user's checkout is
# interrupted  tools/rehearse asan, in a session of its     end without passing
#              own, SIGINT to its process group once the
#              account's programs run
# and then for both: no passwd or group entry of the account, no subordinate
# ids, no home, no sudoers file, no process of its user id, and nothing of
# its user id in /tmp, /var/tmp or /dev/shm.
#
# The rehearsal clones SOURCE's commit (HEAD), not its working tree. It
# makes an account, so it needs the machine's root; elsewhere it does not
# apply, and is skipped as a test that cannot apply (not a check left out for
# want of a tool: not written down for tools/run-tests, and also with
# CI=true): CI's run is root's, and the rehearsal's own account, which has
# CI=true handed on, runs the suite as a user.
set -eu
if [ "$(id -u)" != 0 ] || [ "$(awk '{ print $1, $2, $3 }' /proc/self/uid_map)" != "0 0 4294967295" ]; then
  echo "SKIPPED: makes an account: needs the machine's root"
  exit 77
fi
source=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf --one-file-system "$scratch"' EXIT
failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

# account_of LOG: the account's name and user id, as the rehearsal says them.
account_of() {
  sed -n 's/^rehearsal: a new account \([^ ]*\) (user id \([0-9]*\)), home .*/\1 \2/p' "$1"
}
# processes UID: those of the user id UID.
processes() { ps -o pid=,args= -U "$1" -u "$1" || true; }

for case in whole interrupted; do
  log=$scratch/$case.log
  : >"$log"
  # Files of user ids that no account has any more: a new account may be
  # given one of those ids, and these are not its.
  find /tmp /var/tmp /dev/shm -xdev -nouser 2>/dev/null | sort >"$scratch/orphans"
  case $case in
    whole)
      # What the account had while it ran, looked at as it ran.
      (
        i=0
        while [ $i -lt 600 ] && [ -z "$(account_of "$log")" ]; do sleep 0.1; i=$((i + 1)); done
        set -- $(account_of "$log") "" ""
        while [ $i -lt 1200 ] && [ -z "$(processes "$2")" ]; do sleep 0.1; i=$((i + 1)); done
        { stat -c 'home of %U' "/home/$1" "/home/$1/quorvel-lorimet"
          [ ! -f "/etc/sudoers.d/$1" ] || echo sudoers; } >"$scratch/seen" 2>&1
      ) &
      watcher=$!
      git clone -q --no-hardlinks "$source" "$scratch/users"
      chown -R nobody: "$scratch/users"
      if ! "$scratch/users/tools/rehearse" release >"$log" 2>&1; then fail "it failed: $(tail -10 "$log")"; fi
      wait "$watcher" || true
      set -- $(account_of "$log")
      [ "$(cat "$scratch/seen" 2>/dev/null)" = "home of $1
home of $1
sudoers" ] || fail "while it ran: $(cat "$scratch/seen" 2>/dev/null)"
      for command in "cmake --workflow --preset release" "tools/run-tests release" total; do
        grep -q "^  $command  *[0-9][0-9]* s$" "$log" || fail "no time for '$command': $(tail -5 "$log")"
      done ;;
    interrupted)
      # A job started here would ignore SIGINT; env gives it back, as a shell
      # gives it to a job in the terminal's foreground.
      env --default-signal=INT,QUIT setsid "$source/tools/rehearse" asan >"$log" 2>&1 </dev/null &
      run=$!
      i=0
      while [ $i -lt 1200 ]; do
        set -- $(account_of "$log") ""
        [ -z "$1" ] || [ -z "$(processes "$2")" ] || break
        sleep 0.1
        i=$((i + 1))
      done
      sleep 2
      kill -0 "$run" 2>/dev/null || fail "it ended before it could be interrupted: $(tail -5 "$log")"
      [ -n "$(processes "$2")" ] || fail "no process of the account's seen as it ran"
      kill -s INT -- "-$run"
      rc=0
      wait "$run" || rc=$?
      [ "$rc" != 0 ] || fail "it passed: $(tail -5 "$log")"
      set -- $(account_of "$log") ;;
  esac
  name=$1 uid=$2
  if [ -z "$name" ]; then fail "no account named: $(head -5 "$log")"; continue; fi
  left=$(getent passwd "$name" || true; getent group "$name" || true
    grep -h "^$name:" /etc/subuid /etc/subgid 2>/dev/null || true
    [ ! -e "/home/$name" ] || echo "/home/$name"; [ ! -e "/etc/sudoers.d/$name" ] || echo "/etc/sudoers.d/$name"
    processes "$uid"
    find /tmp /var/tmp /dev/shm -xdev -user "$uid" 2>/dev/null | sort | comm -23 - "$scratch/orphans" | head -5)
  [ -z "$left" ] || fail "left of the account: $left"
done

[ "$failures" -eq 0 ] || exit 1
echo "README's two commands ran as a new account, and nothing of the account was left, whole or interrupted"
