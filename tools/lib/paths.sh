# SPDX-License-Identifier: MIT
# shellcheck shell=sh
# Path helpers shared by the tools (POSIX sh; sourced, not run). Every folder
# that a tool deletes goes through remove_tree, and every folder it keeps
# state in through canonical_path, so that a path spelt another way (//, a
# trailing /, .., a folder reached through a symbolic link) is checked as the
# folder it names, and nothing is deleted through a link.

# canonical_path PATH: prints PATH as an absolute path without //, ., .. or
# symbolic links: the folders above it are resolved (a ~/.cache that is a
# link to another disk is fine). PATH itself must not be a symbolic link:
# what a tool makes, keeps or deletes there would be the link's target, which
# the tool never named; that is refused, saying why.
canonical_path() {
  [ -n "$1" ] || { echo "refusing an empty path" >&2; return 1; }
  _base=$(basename -- "$1")
  case $_base in
    . | .. | /) realpath -m -- "$1"; return ;;
  esac
  _parent=$(realpath -m -- "$(dirname -- "$1")") || return 1
  _canonical=${_parent%/}/$_base
  if [ -L "$_canonical" ]; then
    printf 'refusing %s: it is a symbolic link (to %s)\n' "$1" "$(readlink -- "$_canonical")" >&2
    return 1
  fi
  printf '%s\n' "$_canonical"
}

# usable_paths WHAT PATH [WHAT PATH...]: stops the tool at once, saying which,
# where a PATH holds a newline, a tab or another control character: a path
# that the tools could not quote everywhere (a line of mountinfo, of a list,
# a trailing newline that $(...) drops), which would name another folder.
# Spaces are fine.
usable_paths() {
  while [ $# -ge 2 ]; do
    case $2 in
      *[[:cntrl:]]*)
        printf 'refusing to run: %s, %s, holds a newline or another control character (shown as ?), which the tools cannot quote; use a path without one\n' \
          "$1" "$(printf '%s' "$2" | tr '[:cntrl:]' '?')" >&2
        exit 2 ;;
    esac
    shift 2
  done
}

# system_path: PATH with the system's program folders appended where they
# are missing, so that programs such as chroot, found in /usr/sbin, are found
# whoever runs the tool (Debian gives an ordinary user no sbin folder). The
# caller's own folders keep coming first.
system_path() {
  for _dir in /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin; do
    case ":${PATH:-}:" in *":$_dir:"*) ;; *) PATH=${PATH:+$PATH:}$_dir ;; esac
  done
  export PATH
}

# mount_points: every mount point that this process sees, one a line, with the
# escapes of /proc/self/mountinfo undone (space, tab, newline and backslash
# are written there as \ooo).
mount_points() {
  awk 'function oct(s) { return substr(s, 1, 1) * 64 + substr(s, 2, 1) * 8 + substr(s, 3, 1) }
    { p = $5; out = ""
      while (match(p, /\\[0-7][0-7][0-7]/)) {
        out = out substr(p, 1, RSTART - 1) sprintf("%c", oct(substr(p, RSTART + 1, 3)))
        p = substr(p, RSTART + 4)
      }
      print out p }' /proc/self/mountinfo
}

# mounts_in DIR: the mount points at DIR or below it; DIR must be canonical.
mounts_in() {
  mount_points | D="$1" awk '$0 == ENVIRON["D"] || index($0, ENVIRON["D"] "/") == 1'
}

# remove_tree PATH: removes the folder PATH and all below it, where PATH
# leads through no symbolic link at all (a folder kept through canonical_path
# is named by its resolved path, and passes), is not / or a folder directly
# below it, and nothing is mounted at or below it. Anything else is refused,
# and nothing is removed: a build/ that links elsewhere is not emptied there.
# A missing PATH is already removed.
remove_tree() {
  _path=$(canonical_path "$1") || return 1
  _lexical=$(realpath -m -s -- "$1") || return 1
  if [ "$_lexical" != "$_path" ]; then
    printf 'refusing to remove %s: it leads through a symbolic link (to %s)\n' "$1" "$_path" >&2
    return 1
  fi
  [ -e "$_path" ] || [ -L "$_path" ] || return 0
  case $_path in
    /*/*) ;;
    *) printf 'refusing to remove %s: / or a folder directly below it\n' "$_path" >&2; return 1 ;;
  esac
  _mounted=$(mounts_in "$_path")
  if [ -n "$_mounted" ]; then
    printf 'refusing to remove %s: mounted at or below it:\n%s\n' "$_path" "$_mounted" >&2
    return 1
  fi
  rm -rf --one-file-system -- "$_path"
}
