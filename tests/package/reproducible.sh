#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release packages are reproducible: Debian's reprotest packages a clean
# clone of the commit twice with tools/package, the second time with every
# variation that can run here, and every package must come out the same,
# byte for byte. On a difference, diffoscope's report names the file and the
# field; it is kept in build/reprotest/.
#
#   tests/package/reproducible.sh [--control DIR] [COMMIT] [-- WORKFLOW...]
#
# COMMIT is HEAD by default; WORKFLOW narrows tools/package to some of the
# package workflows (all of them by default). --control DIR (relative to the
# checkout) names packages that tools/package has made in this checkout
# (tools/run-tests: build/packages), which then stand for reprotest's first
# build, and the varied build must give their bytes: the packages shipped
# are the ones reproduced. That holds only where the checkout is the commit
# and nothing else (no file changed, added or left untracked); else both
# builds are made, and it says so.
#
# Varied between the two builds (reprotest's names):
#   time          the clock, a year and more later (faketime)
#   timezone      GMT+12 and GMT-14
#   locales       C.UTF-8 and et_EE.UTF-8 (generated here where missing)
#   umask         0022 and 0002
#   build_path    two different folders
#   home          HOME in the tree, then one that does not exist
#   user_group    root, then an unprivileged user (tools/package then runs
#                 under fakeroot); only where the check runs as root, since
#                 only root can build as another user
#   domain_host   the host and domain names (a UTS namespace: through sudo
#                 where the check runs as root, else a user namespace)
#   fileordering  directory entries shuffled (disorderfs, through FUSE)
#   environment, exec_path, kernel (uname, through setarch), aslr, num_cpus
# Nothing of reprotest's is left out where this machine can run it: with
# fewer than two processors, num_cpus varies nothing, and reprotest says so.
#
# Fixed for both, as a distribution's builder fixes them: SOURCE_DATE_EPOCH,
# the commit's date; the path of Zig's cache (HOME does not exist in the
# second build), which Zig's debug information names. The cache itself is
# each build's own: made new, empty, by the user who builds, mode 0700,
# just before the build, where the one before it was removed. Only root
# and the build's user may make it there (a folder of theirs, mode 0770);
# nothing the check makes is writable by anyone else, and no build reuses
# what another left.
set -euo pipefail
self=$(realpath -- "$0" && echo .)
self=${self%?.}
checkout=${self%/*/*/*}
# shellcheck source=tools/lib/paths.sh
. "$checkout/tools/lib/paths.sh"
usable_paths "the checkout" "$checkout" HOME "${HOME:-}" TMPDIR "${TMPDIR:-}"
cd "$checkout"
# shellcheck source=tools/lib/npm.sh
. "$checkout/tools/lib/npm.sh"
system_path
# The second build's user, for a check run by root: one with no rights of its
# own, which root's part makes (tools/setup-machine --reproducible 0).
user=quorvel-lorimet-build

# As root, in a mount namespace of its own, so that what reprotest mounts
# (disorderfs's view of the build tree) is seen nowhere else. (As a user,
# reprotest's FUSE mount is the user's own, and seen in the machine's table
# while the check runs: a user namespace would hide it, but reprotest, root
# there, then tries to become other users.)
if [ "$(id -u)" = 0 ] && [ -z "${QUORVEL_LORIMET_REPROTEST_NAMESPACE:-}" ]; then
  QUORVEL_LORIMET_REPROTEST_NAMESPACE=1 exec unshare --mount --propagation private -- "$self" "$@"
fi
caller=$(id -u)

source=$(git rev-parse --show-toplevel)
control=
if [ "${1:-}" = --control ]; then
  [ $# -ge 2 ] || { echo "--control needs a folder" >&2; exit 2; }
  control=$(canonical_path "$2") || exit 2
  shift 2
fi
commit=HEAD
if [ $# -gt 0 ] && [ "$1" != -- ]; then commit=$1; shift; fi
[ "${1:-}" != -- ] || shift
commit=$(git -C "$source" rev-parse "$commit")

missing=()
for tool in reprotest disorderfs faketime diffoscope sudo fakeroot setarch localedef; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || { echo "cannot check reproducibility; missing: ${missing[*]}" >&2; exit 1; }
"$checkout/tools/setup-machine" --check --reproducible "$caller" >/dev/null ||
  { echo "not prepared: as root, tools/setup-machine --reproducible $caller (tools/run-tests does it)" >&2; exit 1; }

scratch=$(canonical_path "$(mktemp -d)")
trap 'remove_tree "$scratch"' EXIT
chmod 755 "$scratch"
# As root, the second build runs as another user, and in a UTS namespace
# that reprotest makes through sudo; as a user, in a user namespace of its own.
if [ "$caller" = 0 ]; then
  as_root_variations=("--vary=user_group.available+=$user:$user" --vary=domain_host.use_sudo=1)
  # reprotest 0.7.23 calls "sudo -h localhost", which sudo 1.9 reads as a
  # remote host and refuses: the sudo it finds first drops those two words.
  mkdir "$scratch/bin"
  cat >"$scratch/bin/sudo" <<'WRAPPER'
#!/bin/sh
[ "$1" = -h ] && [ "$2" = localhost ] && shift 2
exec /usr/bin/sudo "$@"
WRAPPER
  chmod 755 "$scratch/bin/sudo"
  export PATH="$scratch/bin:$PATH"
else
  as_root_variations=(--vary=-user_group --vary=domain_host.use_sudo=0)
fi
tree=$scratch/source
git clone -q --no-checkout "$source" "$tree"
git -C "$tree" -c advice.detachedHead=false checkout -q "$commit"
npm_ci "$tree/tools/zig" --prefer-offline >/dev/null
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct "$commit")
caches=$scratch/caches
mkdir -m 0700 "$caches"
if [ "$caller" = 0 ]; then
  chgrp "$user" "$caches"
  chmod 0770 "$caches"
fi
export ZIG_GLOBAL_CACHE_DIR=$caches/zig
# The clone is a git checkout, as the checkout that ships is: the bills name
# the commit in both. git reads it also as the second build's user, to whom
# it does not belong: a configuration of the check's own trusts it.
printf '[safe]\n\tdirectory = *\n' >"$scratch/gitconfig"
chmod 644 "$scratch/gitconfig"
export QUORVEL_LORIMET_REPROTEST_GITCONFIG=$scratch/gitconfig
# The build command: Zig's cache made by the user who builds, then the build.
cat >"$scratch/build-with-caches" <<'BUILD'
#!/bin/sh
set -e
mkdir -m 0700 "$ZIG_GLOBAL_CACHE_DIR"
GIT_CONFIG_GLOBAL=$QUORVEL_LORIMET_REPROTEST_GITCONFIG exec tools/package "$@"
BUILD
chmod 755 "$scratch/build-with-caches"

# The packages made in the checkout stand for the first build only where the
# checkout is the commit and nothing else; reprotest compares its builds'
# source-root/build/packages/.
control_build=()
if [ -n "$control" ]; then
  if [ -z "$(ls -A "$control" 2>/dev/null)" ]; then
    echo "no packages in $control: both builds are made"
  elif [ "$(git -C "$source" rev-parse HEAD)" = "$commit" ] && [ -z "$(git -C "$source" status --porcelain)" ]; then
    mkdir -p "$scratch/control/source-root/build"
    cp -a "$control" "$scratch/control/source-root/build/packages"
    control_build=(--control-build "$scratch/control")
    echo "the first build: the packages in $control, made from $commit"
  else
    echo "the packages in $control are not made from $commit alone (the checkout differs from it): both builds are made"
  fi
fi

report=$source/build/reprotest
remove_tree "$report"
mkdir -p "$(dirname "$report")"
build="$scratch/build-with-caches $*"
# shellcheck disable=SC2016
reprotest --verbosity=1 --store-dir="$report" \
  --variations=+all \
  "${as_root_variations[@]}" \
  --vary=time.faketimes+='+400days+7hours' \
  --vary=locales.locale=et_EE.UTF-8 \
  --testbed-build-pre=". '$source/tools/lib/paths.sh' && remove_tree '$ZIG_GLOBAL_CACHE_DIR'" \
  --diffoscope-arg=--text="$report/diffoscope.txt" \
  "${control_build[@]}" --source-root="$tree" "$build" 'build/packages/*' 2>&1 | tee "$scratch/reprotest.log" ||
  { echo "FAILED: the packages differ; diffoscope's report: $report/diffoscope.txt"; exit 1; }
grep -q 'Reproduction successful' "$scratch/reprotest.log" ||
  { echo "FAILED: reprotest did not report a reproduction"; exit 1; }
echo "reproducible: every package of $commit the same under every variation"
