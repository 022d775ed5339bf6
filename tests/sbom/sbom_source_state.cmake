# SPDX-License-Identifier: MIT
# A package's bill of materials names the tree it was built from: a scratch
# checkout of this source tree (its files as they are now, with its
# .gitignore, committed) is configured, built and packaged (the .tar.gz, by
# CPack, as the package workflows make it), once unmodified and once after
# changes to it. The release's own check (cmake/release_sboms.cmake) reads
# the bills:
#   unmodified  "built from git commit <HEAD>", no mark; the bill lists each
#               file that tar lists in the package; the release takes it
#               (and refuses it for another commit, without its bill, without
#               its .sha256, or with a bill whose file list or one file's
#               SHA-256 is not the package's, its own .sha256 made anew);
#               what the suite leaves in a tree (the build folder, the npm
#               folders, .cache) is ignored and changes nothing, and
#               neither does the build folder where it is not ignored
#   hidden      edits that git's status does not show: a shipped header
#               changed and marked skip-worktree, another changed and marked
#               assume-unchanged, and a header that .git/info/exclude hides:
#               the mark, the three listed, and the release refuses it
#   modified    the mark, and the files that the build read differently from
#               the commit listed, sorted, each with what differs; a change
#               staged and then undone in the working tree is none; the
#               release refuses it, naming them; the same tree gives the
#               same bill, byte for byte
#
#   cmake -DSOURCE=... -DWORK=... -DGENERATOR=... -DCXX=... -DGIT=... [-DFAKEROOT=...] -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(SOURCE WORK GENERATOR CXX GIT)
file(REMOVE_RECURSE "${WORK}")
set(tree "${WORK}/tree")
set(build "${tree}/out")  # not ignored by .gitignore, unlike build/
set(packages "${build}/packages")
file(MAKE_DIRECTORY "${tree}")
set(ENV{GIT_AUTHOR_DATE} "@1700000000 +0000")
set(ENV{GIT_COMMITTER_DATE} "@1700000000 +0000")
unset(ENV{SOURCE_DATE_EPOCH})
function(git)
  lorimet_run(output "${GIT}" -C "${tree}" -c user.name=test -c user.email=test@example.invalid ${ARGN})
  set(git_output "${output}" PARENT_SCOPE)
endfunction()

# The source tree's files as they are (tracked and untracked, not ignored).
lorimet_run(listed "${GIT}" -C "${SOURCE}" -c core.quotePath=false ls-files --cached --others --exclude-standard)
string(REPLACE "\n" ";" listed "${listed}")
foreach(path IN LISTS listed)
  if(path AND EXISTS "${SOURCE}/${path}" AND NOT IS_DIRECTORY "${SOURCE}/${path}")
    get_filename_component(folder "${tree}/${path}" DIRECTORY)
    file(COPY "${SOURCE}/${path}" DESTINATION "${folder}")
  endif()
endforeach()
git(init -q)
git(add -A)
git(commit -q -m scratch)
git(rev-parse HEAD)
string(STRIP "${git_output}" commit)

# What a run of the suite leaves in a checkout, which must not count.
foreach(ignored build/stray.o tools/zig/node_modules/stray.js tools/workflow-lint/node_modules/stray.js
                .cache/stray)
  file(WRITE "${tree}/${ignored}" "left by a run\n")
endforeach()

lorimet_run(_ "${CMAKE_COMMAND}" -S "${tree}" -B "${build}" -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}"
            -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
lorimet_run(_ "${CMAKE_COMMAND}" --build "${build}")
get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
set(cpack "${cmake_bin}/cpack" -G TGZ --config "${build}/CPackConfig.cmake")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  if(NOT FAKEROOT)
    message(FATAL_ERROR "the packages are made as root or under fakeroot, and no fakeroot was found")
  endif()
  set(cpack "${FAKEROOT}" ${cpack})
endif()

# package(OUT_JSON): makes the .tar.gz; OUT_JSON its bill of materials.
function(package out)
  file(REMOVE_RECURSE "${packages}")
  execute_process(COMMAND ${cpack} WORKING_DIRECTORY "${build}" RESULT_VARIABLE rc OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  file(GLOB made "${packages}/*.tar.gz.spdx.json")
  if(rc OR NOT made)
    message(FATAL_ERROR "cpack failed (${rc}) or made no bill of materials:\n${output}")
  endif()
  file(READ "${made}" json)
  set(${out} "${json}" PARENT_SCOPE)
endfunction()

# source_fields(JSON OUT_INFO OUT_COMMENT): the sources' sourceInfo and their
# annotation's comment (empty where there is none).
function(source_fields json info_var comment_var)
  string(JSON count LENGTH "${json}" packages)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON id GET "${json}" packages ${i} SPDXID)
    if(id STREQUAL "SPDXRef-Source")
      string(JSON info ERROR_VARIABLE error GET "${json}" packages ${i} sourceInfo)
      string(JSON comment ERROR_VARIABLE no_comment GET "${json}" packages ${i} annotations 0 comment)
      if(no_comment)
        set(comment "")
      endif()
      set(${info_var} "${info}" PARENT_SCOPE)
      set(${comment_var} "${comment}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no SPDXRef-Source in:\n${json}")
endfunction()

# release(OUT_RC OUT_OUTPUT COMMIT): the release's check of the packages made,
# for a release of COMMIT.
function(release rc_var output_var commit)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSBOMS=${packages}" "-DCOMMIT=${commit}"
                          -P "${SOURCE}/cmake/release_sboms.cmake"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${rc_var} "${rc}" PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")

# Unmodified.
package(json)
source_fields("${json}" info comment)
if(NOT info STREQUAL "built from git commit ${commit}" OR NOT comment STREQUAL "")
  string(APPEND failures "  unmodified: the bill says '${info}' '${comment}', not 'built from git commit ${commit}'\n")
endif()
release(rc output ${commit})
if(rc)
  string(APPEND failures "  unmodified: the release refuses it:\n${output}\n")
endif()
string(REGEX REPLACE "." "0" other "${commit}")
release(rc output ${other})
if(NOT rc OR NOT output MATCHES "not the release's commit ${other}")
  string(APPEND failures "  unmodified: the release of another commit takes it:\n${output}\n")
endif()
# Its bill under another name: the package has none beside it.
file(GLOB bill "${packages}/*.tar.gz.spdx.json")
file(RENAME "${bill}" "${packages}/elsewhere.spdx.json")
release(rc output ${commit})
file(RENAME "${packages}/elsewhere.spdx.json" "${bill}")
if(NOT rc OR NOT output MATCHES "tar.gz: no bill of materials beside it")
  string(APPEND failures "  unmodified: the release takes a package without its bill:\n${output}\n")
endif()
# The bill lists what tar lists, each file that is not a folder.
file(GLOB archive "${packages}/*.tar.gz")
execute_process(COMMAND tar -tzf "${archive}" OUTPUT_VARIABLE members RESULT_VARIABLE rc)
string(REGEX REPLACE "[^\n]*/\n" "" members "${members}")
string(STRIP "${members}" members)
string(REPLACE "\n" ";./" members "./${members}")
list(SORT members)
string(JSON count LENGTH "${json}" files)
math(EXPR last "${count} - 1")
set(named "")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" files ${i} fileName)
  list(APPEND named "${name}")
endforeach()
list(SORT named)
if(rc OR NOT named STREQUAL members OR count LESS 10)
  string(APPEND failures "  unmodified: the bill lists\n${named}\n  and tar\n${members}\n")
endif()
# No .sha256 beside the package.
file(RENAME "${archive}.sha256" "${archive}.sum")
release(rc output ${commit})
file(RENAME "${archive}.sum" "${archive}.sha256")
if(NOT rc OR NOT output MATCHES "tar.gz: no [^ ]*[.]tar[.]gz[.]sha256 beside it")
  string(APPEND failures "  unmodified: the release takes a package without its .sha256:\n${output}\n")
endif()
# A bill whose files are not the package's: one file's SHA-256 changed, then
# one file left out, each with the bill's .sha256 made anew.
string(JSON first_sum GET "${json}" files 0 checksums 1 checksumValue)
string(JSON first_name GET "${json}" files 0 fileName)
string(REGEX REPLACE "." "0" zeros "${first_sum}")
string(JSON changed SET "${json}" files 0 checksums 1 checksumValue "\"${zeros}\"")
string(JSON dropped REMOVE "${json}" files 0)
foreach(tampered changed dropped)
  file(WRITE "${bill}" "${${tampered}}")
  file(SHA256 "${bill}" bill_sum)
  get_filename_component(bill_name "${bill}" NAME)
  file(WRITE "${bill}.sha256" "${bill_sum}  ${bill_name}\n")
  release(rc output ${commit})
  if(NOT rc OR NOT output MATCHES "does not list the files it ships:.*${first_name}")
    string(APPEND failures "  unmodified: the release takes a bill with a file ${tampered}:\n${output}\n")
  endif()
endforeach()
file(WRITE "${bill}" "${json}")
file(SHA256 "${bill}" bill_sum)
file(WRITE "${bill}.sha256" "${bill_sum}  ${bill_name}\n")
release(rc output ${commit})
if(rc)
  string(APPEND failures "  unmodified: the release refuses the bill written back:\n${output}\n")
endif()

# Hidden: edits that git status does not show.
file(APPEND "${tree}/include/quorvel/lorimet/frame.hpp" "// hidden by skip-worktree\n")
git(update-index --skip-worktree include/quorvel/lorimet/frame.hpp)
file(APPEND "${tree}/include/quorvel/lorimet/capture.hpp" "// hidden by assume-unchanged\n")
git(update-index --assume-unchanged include/quorvel/lorimet/capture.hpp)
file(WRITE "${tree}/include/quorvel/lorimet/hidden.hpp" "// hidden by an exclude rule\n")
file(APPEND "${tree}/.git/info/exclude" "hidden.hpp\n")
git(status --porcelain -- include)
if(NOT git_output STREQUAL "")
  message(FATAL_ERROR "git status shows the hidden edits: ${git_output}")
endif()
package(json)
source_fields("${json}" info comment)
set(expected "modified: the files that differ from git commit ${commit}, by their bytes (the commit's files \
changed or deleted in the working tree; files not in the commit that git does not ignore, or that the package ships):
modified include/quorvel/lorimet/capture.hpp
modified include/quorvel/lorimet/frame.hpp
ignored include/quorvel/lorimet/hidden.hpp")
if(NOT info MATCHES "^built from git commit ${commit}, modified: .* 3 files" OR NOT comment STREQUAL expected)
  string(APPEND failures "  hidden: the bill says '${info}' and lists\n${comment}\n  and not\n${expected}\n")
endif()
release(rc output ${commit})
if(NOT rc OR NOT output MATCHES "modified tree")
  string(APPEND failures "  hidden: the release takes it:\n${output}\n")
endif()
git(update-index --no-skip-worktree include/quorvel/lorimet/frame.hpp)
git(update-index --no-assume-unchanged include/quorvel/lorimet/capture.hpp)
foreach(header frame capture)
  execute_process(COMMAND "${GIT}" -C "${tree}" show HEAD:include/quorvel/lorimet/${header}.hpp
                  OUTPUT_FILE "${tree}/include/quorvel/lorimet/${header}.hpp" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE "${tree}/include/quorvel/lorimet/hidden.hpp")

# Modified: a header that the package ships changed, a file deleted, one
# added to the index, one untracked (with a space in its name), and a change
# staged and then undone in the working tree.
file(APPEND "${tree}/include/quorvel/lorimet/frame.hpp" "// changed\n")
file(REMOVE "${tree}/CHANGELOG.md")
file(WRITE "${tree}/docs/staged.md" "staged\n")
git(add docs/staged.md)
file(WRITE "${tree}/notes on it.txt" "untracked\n")
file(READ "${tree}/README.md" readme)
file(APPEND "${tree}/README.md" "staged, then undone\n")
git(add README.md)
file(WRITE "${tree}/README.md" "${readme}")
set(expected "modified: the files that differ from git commit ${commit}, by their bytes (the commit's files \
changed or deleted in the working tree; files not in the commit that git does not ignore, or that the package ships):
deleted CHANGELOG.md
added docs/staged.md
modified include/quorvel/lorimet/frame.hpp
untracked notes on it.txt")

package(json)
source_fields("${json}" info comment)
if(NOT info MATCHES "^built from git commit ${commit}, modified: .* 4 files")
  string(APPEND failures "  modified: the bill's sourceInfo carries no mark of 4 files: '${info}'\n")
endif()
if(NOT comment STREQUAL expected)
  string(APPEND failures "  modified: the bill lists\n${comment}\n  and not\n${expected}\n")
endif()
release(rc output ${commit})
if(NOT rc)
  string(APPEND failures "  modified: the release takes it:\n${output}\n")
elseif(NOT output MATCHES "modified tree" OR NOT output MATCHES "modified include/quorvel/lorimet/frame.hpp")
  string(APPEND failures "  modified: the release refuses it without naming the change:\n${output}\n")
endif()
package(again)
if(NOT again STREQUAL json)
  string(APPEND failures "  modified: the same tree gives another bill:\n${json}\n  then\n${again}\n")
endif()

if(failures)
  message(FATAL_ERROR "bills of materials of a scratch checkout:\n${failures}")
endif()
message(STATUS "unmodified: built from git commit ${commit}; modified: marked, and refused:\n${output}")
