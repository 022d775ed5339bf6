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

# The notes: the version's own section of CHANGELOG.md, and no other; none
# where the section is missing or empty, in scratch copies.
notes=$("$script" --notes) || fail "--notes fails on the repository's CHANGELOG.md"
case $notes in
  "## "* | *"
## "*) fail "--notes prints another section's heading" ;;
esac
[ -n "$notes" ] || fail "--notes prints nothing"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tools"
cp "$script" "$scratch/tools/"
cp "$(dirname "$script")/../CMakeLists.txt" "$scratch/"
for row in "missing|## 0.0.1\n\nolder\n" "empty|## $version\n\n## 0.0.1\n\nolder\n"; do
  what=${row%%|*}
  printf "# Changelog\n\n${row#*|}" >"$scratch/CHANGELOG.md"
  if "$scratch/tools/$(basename "$script")" --notes >/dev/null 2>&1; then
    fail "--notes succeeds where the section is $what"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "the release check takes v$version and refuses every other tag; the notes are its CHANGELOG section"
