#!/bin/sh
# SPDX-License-Identifier: MIT
# The tools refuse, at once and saying so, a path that they cannot quote (a
# newline or another control character in it), so that it never stands for
# another folder; spaces work everywhere; and a run of tools/run-tests that
# skipped a check never says that all checks ran.
#
#   paths_test.sh SOURCE
#
# Each case is a clone of SOURCE (with SOURCE's working tree over it) beside
# a neighbour, clone/, whose build/ holds a canary file. sudo is a stand-in
# that fails, so that nothing here is installed.
#
# Case        checkout / HOME / TMPDIR         runs                      must
# newline     "clone⏎" (the neighbour's name   run-tests release         refuse (exit 2, naming the
#             and a trailing newline)                                    checkout), nothing built
# home        HOME "h⏎ome"                     run-tests release         refuse, naming HOME
# tmpdir      TMPDIR with a tab                run-tests, tools/package, refuse, naming TMPDIR
#                                              tools/wine/runner,
#                                              tests/package/reproducible.sh
# spaces      all three with spaces            run-tests release twice,  pass both times
#                                              from docs/ by ../tools/run-tests
# skipped     plain; dpkg-query says that      run-tests linux-arm64     pass, SKIPPED, never "All checks
#             g++-aarch64-linux-gnu is         (and with CI=true)        ran and passed"; with CI=true fail
#             missing, apt-get fails
# test_skipped plain; cmake writes down a      run-tests release         the same, the test named at the end
#             test left out, as a test that    (and with CI=true)
#             cannot find its tool does
# and in every case, the neighbour's canary is still there.
set -eu
source=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf --one-file-system "$scratch"' EXIT
chmod 755 "$scratch"
nl='
'
tab=$(printf '\t')
failures=0
fail() { echo "FAILED ($case): $*"; failures=$((failures + 1)); }
mkdir -p "$scratch/bin"
printf '#!/bin/sh\necho "sudo: a stand-in" >&2\nexit 1\n' >"$scratch/bin/sudo"
printf '#!/bin/sh\necho "apt-get: a stand-in" >&2\nexit 1\n' >"$scratch/bin/apt-get"
# shellcheck disable=SC2016 # the stand-in's own $3 and $@
printf '#!/bin/sh\n[ "$3" = g++-aarch64-linux-gnu ] && exit 1\nexec %s "$@"\n' "$(command -v dpkg-query)" \
  >"$scratch/bin/dpkg-query.missing"
chmod 755 "$scratch/bin/sudo" "$scratch/bin/apt-get" "$scratch/bin/dpkg-query.missing"

# expect_refusal WHAT COMMAND...: COMMAND exits 2 saying that WHAT holds a
# newline or another control character.
expect_refusal() {
  what=$1; shift
  rc=0
  output=$("$@" 2>&1) || rc=$?
  case $rc:$output in
    "2:refusing to run: $what, "*"holds a newline or another control character"*) ;;
    *) fail "$(basename "$1") was not refused for $what ($rc): $(echo "$output" | tail -3)" ;;
  esac
}

for case in newline home tmpdir spaces skipped test_skipped; do
  work=$scratch/$case
  checkout=$work/checkout home=$work/home tmp=$work/tmp
  case $case in
    newline) checkout="$work/clone$nl" ;;
    home) home="$work/h${nl}ome" ;;
    tmpdir) tmp="$work/t${tab}mp" ;;
    spaces) checkout="$work/with space/clone" home="$work/home folder" tmp="$work/tmp folder" ;;
  esac
  mkdir -p "$work/clone/build" "$checkout" "$home" "$tmp"
  echo canary >"$work/clone/build/canary.txt"
  git clone -q --no-hardlinks "$source" "$checkout"
  git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$checkout"
  # Only a plain run sees the stand-in dpkg-query.
  [ "$case" != skipped ] || cp "$scratch/bin/dpkg-query.missing" "$work/dpkg-query"
  if [ "$case" = test_skipped ]; then
    # shellcheck disable=SC2016 # the stand-in's own variables
    printf '#!/bin/sh\necho "a.test: left out, a stand-in" >>"$QUORVEL_LORIMET_SKIPPED"\nexec %s "$@"\n' \
      "$(command -v cmake)" >"$work/cmake"
    chmod 755 "$work/cmake"
  fi
  run() { (cd "$checkout/docs" && HOME=$home TMPDIR=$tmp PATH="$work:$scratch/bin:$PATH" "$@"); }
  case $case in
    newline) expect_refusal "the checkout" run ../tools/run-tests release ;;
    home) expect_refusal HOME run ../tools/run-tests release ;;
    tmpdir)
      # Each with arguments that would do little, were it not refused.
      for script in "tools/run-tests release" "tools/package none" "tools/wine/runner x64 ready" \
        "tests/package/reproducible.sh none"; do
        # shellcheck disable=SC2086 # the script and its arguments
        expect_refusal TMPDIR run "$checkout"/$script
      done ;;
    spaces)
      for n in 1 2; do
        run env -u CI ../tools/run-tests release >"$work/run.log" 2>&1 ||
          fail "run $n failed: $(tail -5 "$work/run.log")"
      done ;;
    skipped | test_skipped)
      step=linux-arm64 said='^SKIPPED: linux-arm64'
      [ "$case" = skipped ] || step=release said='^  a.test: left out, a stand-in$'
      rc=0
      run env -u CI ../tools/run-tests $step >"$work/run.log" 2>&1 || rc=$?
      [ "$rc" = 0 ] || fail "the run failed ($rc): $(tail -5 "$work/run.log")"
      grep -q "$said" "$work/run.log" || fail "nothing was said skipped: $(tail -5 "$work/run.log")"
      ! grep -q 'All checks ran and passed' "$work/run.log" || fail "it says that all checks ran and passed"
      if run env CI=true ../tools/run-tests $step >"$work/ci.log" 2>&1; then fail "with CI=true, it passed"; fi
      ! grep -q 'All checks ran and passed' "$work/ci.log" || fail "with CI=true, it says that all checks ran" ;;
  esac
  [ "$(cat "$work/clone/build/canary.txt" 2>/dev/null)" = canary ] || fail "the neighbour's build/ lost its file"
  case $case in newline | home | tmpdir) [ ! -e "$checkout/build" ] || fail "a build/ was made" ;; esac
done

[ "$failures" -eq 0 ] || exit 1
echo "paths with a newline or a tab refused at once, paths with spaces used, and a run that skipped a check" \
  "never said that all ran"
