# SPDX-License-Identifier: MIT
# README's apt line, run as written, and README's commands after it: the two
# Debian packages (PACKAGE, checked against their .sha256 files) are copied
# into a new Debian system of this machine's release and processor, with
# g++, CMake, make and pkg-config; there, as its root, in the packages' folder,
# README's `apt install ./…` installs them, and readme_commands.cmake
# runs README's CMake and pkg-config lines against what dpkg installed, with
# nothing set for CMake, pkg-config or the loader.
#
# The system is made by mmdebstrap in namespaces of its own (as a user, with
# the user's subordinate ids from /etc/subuid) and thrown away when the
# commands have run: nothing of it touches this machine. Its packages come
# from this machine's own package sources.
#
#   cmake -DPACKAGE=runtime.deb;dev.deb -DARCH=amd64 -DTRIPLET=x86_64-linux-gnu
#         -DREADME=README.md -DMMDEBSTRAP=mmdebstrap -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(PACKAGE ARCH TRIPLET README MMDEBSTRAP)

lorimet_one_file_each(packages ${PACKAGE})
set(names "")
foreach(package IN LISTS packages)
  lorimet_check_sha256("${package}")
  get_filename_component(name "${package}" NAME)
  list(APPEND names "${name}")
endforeach()

# README's line names the amd64 packages; on another processor, a user puts
# in that processor's, as done here.
file(READ "${README}" text)
if(NOT text MATCHES "`(apt install[^`]*)`")
  message(FATAL_ERROR "README has no apt install line")
endif()
string(REGEX REPLACE "[ \n]+" " " apt_line "${CMAKE_MATCH_1}")
string(REPLACE "_amd64.deb" "_${ARCH}.deb" apt_line "${apt_line}")
string(REGEX MATCHALL "[^ ]+" words "${apt_line}")
list(REMOVE_AT words 0 1)
# Its words name the packages without their version, with a * that the shell
# fills in from the folder: README stays true after a new release.
set(named "")
foreach(word IN LISTS words)
  # Run by sh below: plain names in this folder, and nothing else.
  if(NOT word MATCHES "^[.]/([A-Za-z0-9][A-Za-z0-9._+~*-]*[.]deb)$")
    message(FATAL_ERROR "README's apt line names '${word}', not a package in the current folder")
  endif()
  string(REPLACE "." "[.]" pattern "${CMAKE_MATCH_1}")
  string(REPLACE "+" "[+]" pattern "${pattern}")
  string(REPLACE "*" "[^/]*" pattern "${pattern}")
  set(matched ${names})
  list(FILTER matched INCLUDE REGEX "^${pattern}$")
  if(NOT matched)
    message(FATAL_ERROR "README's apt line names '${word}', which is none of ${names}")
  endif()
  list(APPEND named ${matched})
endforeach()
list(REMOVE_DUPLICATES named)
list(SORT named)
list(SORT names)
if(NOT named STREQUAL names)
  message(FATAL_ERROR "README's apt line installs ${named}; the package step made ${names}")
endif()

# The system is of this machine's Debian release.
file(STRINGS /etc/os-release codename REGEX "^VERSION_CODENAME=")
string(REGEX REPLACE "^VERSION_CODENAME=\"?([a-z]+)\"?$" "\\1" codename "${codename}")
if(NOT codename MATCHES "^[a-z]+$")
  message(FATAL_ERROR "/etc/os-release names no Debian release (VERSION_CODENAME)")
endif()
set(sources /etc/apt/sources.list.d/debian.sources)
if(NOT EXISTS "${sources}")
  set(sources /etc/apt/sources.list)
endif()

# quoted(OUT PATH...): PATHs as single-quoted words, for mmdebstrap's
# copy-in, which splits its arguments as a shell would.
function(quoted out)
  set(words "")
  foreach(path IN LISTS ARGN)
    string(REPLACE "'" "'\\''" path "${path}")
    string(APPEND words " '${path}'")
  endforeach()
  set(${out} "${words}" PARENT_SCOPE)
endfunction()
quoted(debs ${packages} "${README}")
get_filename_component(source "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
quoted(support "${source}/cmake/testing/script_support.cmake")
quoted(commands "${CMAKE_CURRENT_LIST_DIR}/readme_commands.cmake")

set(inside /tmp/quorvel-lorimet-readme)
execute_process(
  COMMAND "${MMDEBSTRAP}" --quiet --mode=unshare --variant=apt
          --include=g++,cmake,make,pkg-config "--aptopt=APT::Install-Recommends \"false\""
          "--customize-hook=mkdir -p \"$1\"${inside}/tests/package \"$1\"${inside}/cmake/testing"
          "--customize-hook=copy-in${debs} ${inside}"
          "--customize-hook=copy-in${support} ${inside}/cmake/testing"
          "--customize-hook=copy-in${commands} ${inside}/tests/package"
          "--customize-hook=chroot \"$1\" sh -c 'cd ${inside} && ${apt_line}'"
          "--customize-hook=chroot \"$1\" cmake -DINSTALLED=ON -DWORK=${inside}/work -DREADME=${inside}/README.md -DCXX=c++ -DTRIPLET=${TRIPLET} '-DGENERATOR=Unix Makefiles' -P ${inside}/tests/package/readme_commands.cmake"
          "${codename}" /dev/null "${sources}"
  RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "README's apt line and commands in a new Debian system failed (${rc}): see above")
endif()
