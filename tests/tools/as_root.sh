# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Sourced by the tool tests that act as root, which then call
#
#   as_root OWNER "$0" "$@"
#
# to run themselves again, in a mount namespace of its own (its mounts are seen
# nowhere else), as root: as root itself where the caller is root; else in a
# user namespace in which the caller is root and the first of the caller's
# subordinate user and group ids (/etc/subuid, /etc/subgid) is the user id
# OWNER, so that root and a user who is not root both exist there. Within
# that namespace, as_root returns at once.
# _first FILE: the first subordinate id of the caller's in FILE.
_first() {
  awk -F: -v name="$(id -un)" -v id="$(id -u)" '$1 == name || $1 == id { print $2; exit }' "$1"
}

as_root() {
  [ "${QUORVEL_LORIMET_TEST_AS_ROOT:-}" != 1 ] || return 0
  _owner=$1; shift
  export QUORVEL_LORIMET_TEST_AS_ROOT=1
  if [ "$(id -u)" = 0 ]; then
    exec unshare --mount --propagation private -- "$@"
  fi
  _uid=$(_first /etc/subuid) _gid=$(_first /etc/subgid)
  if [ -z "$_uid" ] || [ -z "$_gid" ]; then
    echo "FAILED: needs root, or subordinate ids of $(id -un)'s in /etc/subuid and /etc/subgid" >&2
    exit 1
  fi
  exec unshare --map-root-user --map-users="$_uid,$_owner,1" --map-groups="$_gid,$_owner,1" \
    --mount --propagation private -- "$@"
}
