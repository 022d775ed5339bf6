#!/bin/sh
# SPDX-License-Identifier: MIT
# The tools run for an ordinary user as README says, in the user's own
# clone, with the environment that such a user has: a login shell's PATH,
# which on Debian holds no /usr/sbin (where chroot is).
#
#   user_run_test.sh SOURCE
#
# As root, the user is an account made for the test, and everything runs in
# its login shell (su -); as a user, the caller, with Debian's user PATH and
# nothing else of its environment. In the user's clone of SOURCE (with
# SOURCE's working tree over it):
#   run_tests   tools/run-tests release passes;
#   arm64       tools/wine/runner arm64 start, run and stop, on a stand-in
#               root of the user's (a shell and stand-ins for Wine, which
#               write down how they were called) with a stand-in
#               binfmt_misc: each enters the root (chroot, through unshare),
#               run's program runs there with its arguments, and the server
#               is started to end by itself (-p with a timeout).
set -eu
source=$(realpath "$1")
scratch=$(mktemp -d)
chmod 755 "$scratch"
account=
cleanup() {
  [ -z "$account" ] || userdel "$account" 2>/dev/null || true
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
work=$scratch/home
if [ "$(id -u)" = 0 ]; then
  account=quorvel-lorimet-user-$$
  useradd --create-home --home-dir "$work" --user-group --shell /bin/sh "$account"
  as_user() { su - "$account" -c "$*"; }
else
  mkdir "$work"
  # shellcheck disable=SC2016
  as_user() { env -i HOME="$work" USER="$(id -un)" LOGNAME="$(id -un)" \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games sh -c 'cd && eval "$0"' "$*"; }
fi
checkout=$work/clone
git clone -q --no-hardlinks "$source" "$checkout"
git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"

# The stand-in root: dash and env with their libraries, Wine's two programs
# as shell scripts.
root=$work/arm64-root
for program in /bin/sh /usr/bin/env /usr/bin/sleep; do
  for file in "$(realpath "$program")" $(ldd "$(realpath "$program")" | grep -o '/[^ ]*'); do
    mkdir -p "$root$(dirname "$file")"
    cp -L "$file" "$root$(dirname "$file")/"
  done
  [ -e "$root$program" ] || { mkdir -p "$root$(dirname "$program")"; cp -L "$program" "$root$program"; }
done
mkdir -p "$root/usr/lib/wine" "$root/proc" "$root/dev" "$root/tmp" "$work/binfmt_misc" "$work/build"
cat >"$root/usr/lib/wine/wine64" <<'WINE'
#!/bin/sh
[ "$1" = wineboot ] || echo "ran in the root: $*"
WINE
cat >"$root/usr/lib/wine/wineserver64" <<'WINE'
#!/bin/sh
echo "wineserver $*" >>"$WINEPREFIX/../calls.log"
WINE
chmod 755 "$root/usr/lib/wine/wine64" "$root/usr/lib/wine/wineserver64"
: >"$root/.quorvel-lorimet-root"
: >"$root/.complete"
: >"$work/binfmt_misc/qemu-aarch64"
: >"$work/build/program.exe"
owner=${account:-$(id -u)}
[ -z "$account" ] || chown -R "$owner:" "$work"

failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }

case=run_tests
if ! output=$(as_user "cd clone && tools/run-tests release" 2>&1); then
  fail "$(echo "$output" | tail -10)"
fi

case=arm64
runner="QUORVEL_LORIMET_ARM64_ROOT=$root QUORVEL_LORIMET_BINFMT_MISC=$work/binfmt_misc clone/tools/wine/runner arm64"
for step in start run stop; do
  case $step in
    run) args="$work/build $work/build/program.exe one two" ;;
    *) args=$work/build ;;
  esac
  if ! output=$(as_user "$runner $step $args" 2>&1); then
    fail "$step: $output"
  elif [ "$step" = run ] && [ "$output" != "ran in the root: $work/build/program.exe one two" ]; then
    fail "run: the program did not run in the root: $output"
  fi
done
grep -qx 'wineserver -p[0-9][0-9]*' "$work/build/wine/calls.log" 2>/dev/null ||
  fail "the server was not started to end by itself: $(cat "$work/build/wine/calls.log" 2>/dev/null)"

[ "$failures" -eq 0 ] || exit 1
echo "an ordinary user, with a login shell's PATH, ran run-tests and the ARM64 runner in the user's own clone"
