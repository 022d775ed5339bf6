#!/bin/sh
# SPDX-License-Identifier: MIT
# tools/release-version reads the version that CMake reads, and its check
# lets a release through only under the tag v<that version>.
#
#   release_version_test.sh SCRIPT VERSION     (VERSION: CMake's PROJECT_VERSION)
set -eu
script=$1 version=$2
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

printed=$("$script")
[ "$printed" = "$version" ] || fail "prints $printed, CMake's version is $version"

# tag | expected exit status of --check
for row in "v$version|0" "$version|1" "v$version-rc1|1" "v$version.0|1" "V$version|1" \
           "v${version%.*}|1" "v${version%.*}.999|1" "|1" "release-v$version|1"; do
  tag=${row%|*} expected=${row##*|}
  set +e
  "$script" --check "$tag" >/dev/null 2>&1
  rc=$?
  set -e
  [ "$rc" -eq "$expected" ] || fail "--check '$tag' exits $rc, not $expected"
done

[ "$failures" -eq 0 ] || exit 1
echo "the release check takes v$version and refuses every other tag"
