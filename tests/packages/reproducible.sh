#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release packages are reproducible: Debian's reprotest packages a clean
# copy of the commit twice with tools/package, the second time with every
# variation that can run here, and every package must come out the same,
# byte for byte. On a difference, diffoscope's report names the file and the
# field; it is kept in build/reprotest/.
#
#   tests/packages/reproducible.sh [COMMIT] [-- WORKFLOW...]
#
# COMMIT is HEAD by default; WORKFLOW narrows tools/package to some of the
# package workflows (all of them by default).
#
# Varied between the two builds (reprotest's names):
#   time          the clock, a year and more later (faketime)
#   timezone      GMT+12 and GMT-14
#   locales       C.UTF-8 and et_EE.UTF-8 (generated here where missing)
#   umask         0022 and 0002
#   build_path    two different folders
#   home          HOME in the tree, then one that does not exist
#   user_group    root, then an unprivileged user (tools/package then runs
#                 under fakeroot)
#   domain_host   the host and domain names (a UTS namespace)
#   fileordering  directory entries shuffled (disorderfs, through FUSE)
#   environment, exec_path, kernel (uname, through setarch), aslr, num_cpus
# Nothing of reprotest's is left out where this machine can run it: with
# fewer than two processors, num_cpus varies nothing, and reprotest says so.
#
# Fixed for both, as a distribution's builder fixes them: SOURCE_DATE_EPOCH,
# the commit's date; Zig's cache, one folder for both builds (HOME does not
# exist in the second one), which the differing build paths keep from
# sharing compiled objects of the project's own sources.
set -euo pipefail
source=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=HEAD
if [ $# -gt 0 ] && [ "$1" != -- ]; then commit=$1; shift; fi
[ "${1:-}" != -- ] || shift
commit=$(git -C "$source" rev-parse "$commit")
user=quorvel-lorimet-build

missing=()
for tool in reprotest disorderfs faketime diffoscope sudo fakeroot setarch localedef; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || { echo "cannot check reproducibility; missing: ${missing[*]}" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "the user and host-name variations need root" >&2; exit 1; }
# The second build's user: one with no rights of its own.
id "$user" >/dev/null 2>&1 ||
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
# disorderfs runs as that user: FUSE's device as Debian's udev rule leaves it,
# open to all (a container may have made it root's alone).
[ "$(stat -c %a /dev/fuse)" = 666 ] || chmod 0666 /dev/fuse
# The varied locale, where the machine has not generated it yet.
locale -a 2>/dev/null | grep -qix 'et_EE.utf-\?8' || localedef -i et_EE -f UTF-8 et_EE.UTF-8

scratch=$(mktemp -d)
trap 'rm -rf --one-file-system "$scratch"' EXIT
chmod 755 "$scratch"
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
tree=$scratch/source
git clone -q --no-checkout "$source" "$tree"
git -C "$tree" -c advice.detachedHead=false checkout -q "$commit"
rm -rf "$tree/.git"
(cd "$tree/tools/zig" && npm ci --no-audit --no-fund --prefer-offline >/dev/null)
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct "$commit")
export ZIG_GLOBAL_CACHE_DIR=$scratch/zig-cache
mkdir -p "$ZIG_GLOBAL_CACHE_DIR"

report=$source/build/reprotest
rm -rf --one-file-system "$report"
mkdir -p "$(dirname "$report")"
build="tools/package $*"
# shellcheck disable=SC2016
reprotest --verbosity=1 --store-dir="$report" \
  --variations=+all \
  --vary=user_group.available+="$user:$user" \
  --vary=domain_host.use_sudo=1 \
  --vary=time.faketimes+='+400days+7hours' \
  --vary=locales.locale=et_EE.UTF-8 \
  --testbed-build-pre="chmod -R a+rwX '$ZIG_GLOBAL_CACHE_DIR'" \
  --diffoscope-arg=--text="$report/diffoscope.txt" \
  --source-root="$tree" "$build" 'build/packages/*' 2>&1 | tee "$scratch/reprotest.log" ||
  { echo "FAILED: the packages differ; diffoscope's report: $report/diffoscope.txt"; exit 1; }
grep -q 'Reproduction successful' "$scratch/reprotest.log" ||
  { echo "FAILED: reprotest did not report a reproduction"; exit 1; }
echo "reproducible: every package of $commit the same under every variation"
