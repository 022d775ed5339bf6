# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# npm_ci DIR [OPTION...]: the pinned npm packages of DIR, from its lockfile
# (POSIX sh; sourced after paths.sh, not run). npm has been seen to stop for
# good, every thread asleep, after it had unpacked everything, and deaf to
# SIGTERM: each try is bounded (5 minutes, then SIGKILL; a try takes
# seconds), and one that runs out is tried once more from an empty
# node_modules, saying so.
npm_ci() {
  _npm_dir=$1
  shift
  command -v npm >/dev/null || { echo "no npm" >&2; return 1; }
  for _npm_try in 1 2; do
    _npm_rc=0
    (cd "$_npm_dir" && timeout -k 10 300 npm ci --no-audit --no-fund "$@") || _npm_rc=$?
    # 124: ended by SIGTERM at the bound; 137: by SIGKILL after it.
    [ "$_npm_rc" = 124 ] || [ "$_npm_rc" = 137 ] || return "$_npm_rc"
    echo "npm ci in $_npm_dir did not end within 5 minutes (try $_npm_try of 2)" >&2
    remove_tree "$(cd "$_npm_dir" && pwd -P)/node_modules" || return 1
  done
  return 124
}
