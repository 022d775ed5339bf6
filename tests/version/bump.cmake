# SPDX-License-Identifier: MIT
# A new release as docs/releasing.md makes one, in a scratch copy of the tree:
# project(VERSION) raised to the next minor version and a CHANGELOG section
# written for it, and nothing else. The copy is configured and its library
# built, and the tests that check names made from the version run there (the
# SONAME, the DLL and package names that MSVC's configuration makes, what
# find_package and pkg-config are asked for, version.hpp, the ABI baseline,
# the release's tag and notes): each must pass, under the new version. And
# README and docs/ must not spell the old version anywhere.
#
#   cmake -DSOURCE=... -DWORK=... -DGIT=git -DGENERATOR=... -DCONFIG=... -DCXX=...
#         "-DTESTS=regex;..." -P this
#
# The copy holds the files git knows of, as they are in the working tree,
# and those it would add (not the ignored ones): what the next commit holds.
# Each regular expression of TESTS must match a test of the copy.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(SOURCE WORK GIT GENERATOR CONFIG CXX TESTS)
file(REMOVE_RECURSE "${WORK}")
set(copy "${WORK}/source")
set(build "${WORK}/build")

execute_process(COMMAND "${GIT}" -C "${SOURCE}" ls-files --cached --others --exclude-standard
                OUTPUT_VARIABLE listed ERROR_VARIABLE error RESULT_VARIABLE rc)
if(rc)
  message("version.bump copies the files git knows of, and ${SOURCE} is not a git checkout: ${error}")
  return()
endif()
string(REPLACE "\n" ";" files "${listed}")
set(copied 0)
foreach(file IN LISTS files)
  # Deleted in the working tree but not yet in git's index: not copied.
  if(file AND (EXISTS "${SOURCE}/${file}" OR IS_SYMLINK "${SOURCE}/${file}"))
    get_filename_component(dir "${file}" DIRECTORY)
    file(COPY "${SOURCE}/${file}" DESTINATION "${copy}/${dir}")
    math(EXPR copied "${copied} + 1")
  endif()
endforeach()

# The release: the next minor version in project(VERSION), and its section.
file(READ "${copy}/CMakeLists.txt" lists)
string(REGEX MATCHALL "\nproject\\([^)]* VERSION [0-9]+[.][0-9]+[.][0-9]+[ )]" found "${lists}")
list(LENGTH found n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "CMakeLists.txt has ${n} project(... VERSION x.y.z ...), not one")
endif()
string(REGEX MATCH "VERSION ([0-9]+)[.]([0-9]+)[.]([0-9]+)" _ "${found}")
set(old "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
math(EXPR minor "${CMAKE_MATCH_2} + 1")
set(new "${CMAKE_MATCH_1}.${minor}.0")
string(REPLACE "VERSION ${old}" "VERSION ${new}" bumped "${found}")
string(REPLACE "${found}" "${bumped}" lists "${lists}")
file(WRITE "${copy}/CMakeLists.txt" "${lists}")

file(READ "${copy}/CHANGELOG.md" changelog)
string(FIND "${changelog}" "\n## " at)
if(at EQUAL -1)
  message(FATAL_ERROR "CHANGELOG.md has no section (## <version>)")
endif()
math(EXPR at "${at} + 1")
string(SUBSTRING "${changelog}" 0 ${at} head)
string(SUBSTRING "${changelog}" ${at} -1 tail)
file(WRITE "${copy}/CHANGELOG.md"
     "${head}## ${new}\n\nThe same library as ${old}, under a new version.\n\n${tail}")
message(STATUS "${copied} files copied; ${old} raised to ${new}")

# README and docs/ name what follows the version by pattern (<version>,
# <major>_<minor>) or by the CMake variables, so that a release leaves them
# true: after the bump, no spelling of the old MAJOR.MINOR (or MAJOR_MINOR)
# is left in them. CHANGELOG.md, the history, keeps it.
string(REGEX MATCH "^([0-9]+)[.]([0-9]+)" _ "${old}")
set(old_spelling "(^|[^0-9.])${CMAKE_MATCH_1}[._]${CMAKE_MATCH_2}([^0-9]|$)")
file(GLOB docs "${copy}/README.md" "${copy}/docs/*.md")
set(stale "")
foreach(doc IN LISTS docs)
  file(STRINGS "${doc}" lines REGEX "${old_spelling}")
  file(RELATIVE_PATH name "${copy}" "${doc}")
  foreach(line IN LISTS lines)
    string(APPEND stale "  ${name}: ${line}\n")
  endforeach()
endforeach()
if(stale)
  message(FATAL_ERROR "after the bump to ${new}, the docs still spell ${old}'s version: "
                      "name it by pattern (<version>, <major>_<minor>) instead\n${stale}")
endif()

# Configured without CI=true, which would insist on what the copy lacks (the
# npm tools, which are not in git): a test left out for want of a tool is
# caught below, where its expression matches nothing.
lorimet_run(_ "${CMAKE_COMMAND}" -E env --unset=CI --unset=QUORVEL_LORIMET_SKIPPED
            "${CMAKE_COMMAND}" -S "${copy}" -B "${build}" -G "${GENERATOR}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
            "-DCMAKE_CXX_COMPILER=${CXX}" -DQUORVEL_LORIMET_BUILD_TESTS=ON
            -DQUORVEL_LORIMET_BUILD_EXAMPLES=OFF -DQUORVEL_LORIMET_BUILD_BENCHMARKS=OFF)
lorimet_run(_ "${CMAKE_COMMAND}" --build "${build}" --config "${CONFIG}" --target quorvel_lorimet_noop)

lorimet_run(listing "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C "${CONFIG}" -N)
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" registered "${listing}")
list(TRANSFORM registered REPLACE "Test +#[0-9]+: " "")
set(selected "")
foreach(regex IN LISTS TESTS)
  set(matched ${registered})
  list(FILTER matched INCLUDE REGEX "${regex}")
  if(NOT matched)
    message(FATAL_ERROR "no test of the copy matches ${regex}: renamed, or left out by its configuration?")
  endif()
  list(APPEND selected ${matched})
endforeach()
list(REMOVE_DUPLICATES selected)
list(JOIN selected "|" names)
string(REPLACE "." "[.]" names "${names}")
string(REPLACE "+" "[+]" names "${names}")
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -C "${CONFIG}" --output-on-failure
                        -R "^(${names})$"
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
message("${said}")
if(rc)
  message(FATAL_ERROR "after the bump to ${new}, tests that check names failed: see above")
endif()
list(LENGTH selected n)
message(STATUS "${new}: the ${n} tests of names made from the version pass (${selected})")
