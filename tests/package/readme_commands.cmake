# SPDX-License-Identifier: MIT
# README's commands for using the packages, run against the packages
# themselves as a user would copy them, with only <prefix> and <triplet>
# filled in: README's C++ snippet is app.cpp; its CMake lines, in a project
# around app.cpp (as written, and with the target its comment offers
# instead); and the compiler lines of its pkg-config block. Each program must
# build, run and exit with 0.
#
# An archive (PACKAGE) is unpacked at <prefix> (unpack_packages.cmake), given
# to CMake as CMAKE_PREFIX_PATH, and every compiler line is run, with
# PKG_CONFIG_PATH and, for a program linked through pkg-config,
# LD_LIBRARY_PATH as README says. With INSTALLED, the Debian packages are
# already installed in this system (readme_apt_install.cmake runs this in a
# Debian root where README's apt line installed them): <prefix> is /usr,
# nothing is set for CMake, pkg-config or the loader, and the lines for an
# archive without pkg-config are left out.
#
#   cmake (-DPACKAGE=file | -DINSTALLED=ON) -DWORK=... -DREADME=README.md
#         -DCXX=c++ -DTRIPLET=x86_64-linux-gnu -DGENERATOR=... -P this
if(INSTALLED)
  include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
  lorimet_require_defined(WORK)
  file(REMOVE_RECURSE "${WORK}")
  set(PREFIX /usr)
  set(prefix_path "")
else()
  include("${CMAKE_CURRENT_LIST_DIR}/unpack_packages.cmake")
  set(prefix_path "-DCMAKE_PREFIX_PATH=${PREFIX}")
endif()
lorimet_require_defined(README CXX TRIPLET GENERATOR)
set(libdir "${PREFIX}/lib/${TRIPLET}")

lorimet_readme_block(app "${README}" cpp)
lorimet_readme_block(cmake_lines "${README}" cmake)
lorimet_readme_block(shell_block "${README}" sh pkg-config)

set(failures "")
set(ran 0)

# run_program(NAME DIR [ENV...]): runs DIR/NAME, which must exit with 0.
function(run_program name dir)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${ARGN} "${dir}/${name}" WORKING_DIRECTORY "${dir}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT rc EQUAL 0)
    set(failures "${failures}  ${dir}/${name} ended with ${rc}: ${said}\n" PARENT_SCOPE)
  endif()
endfunction()

# CMake: README's lines around app.cpp, as written and with the other target.
string(REGEX MATCH "# or (quorvel::[a-z_]+)\n" _ "${cmake_lines}")
set(other_target "${CMAKE_MATCH_1}")
string(REGEX REPLACE " *#[^\n]*" "" as_written "${cmake_lines}")
string(REGEX MATCH "quorvel::[a-z_]+" written_target "${as_written}")
if(NOT other_target OR NOT written_target)
  message(FATAL_ERROR "README's CMake lines name no target and no alternative:\n${cmake_lines}")
endif()
string(REPLACE "${written_target}" "${other_target}" other "${as_written}")
set(n 0)
foreach(lines IN ITEMS "${as_written}" "${other}")
  math(EXPR n "${n} + 1")
  set(dir "${WORK}/cmake${n}")
  file(WRITE "${dir}/app.cpp" "${app}")
  file(WRITE "${dir}/CMakeLists.txt"
       "cmake_minimum_required(VERSION 3.15)\nproject(app CXX)\nadd_executable(app app.cpp)\n${lines}")
  lorimet_run(_ "${CMAKE_COMMAND}" -S "${dir}" -B "${dir}/build" -G "${GENERATOR}"
              "-DCMAKE_CXX_COMPILER=${CXX}" ${prefix_path}
              -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  lorimet_run(_ "${CMAKE_COMMAND}" --build "${dir}/build")
  run_program(app "${dir}/build")
  math(EXPR ran "${ran} + 1")
endforeach()

# The compiler lines, each in a folder of its own, through sh as a user's
# shell would run them.
if(INSTALLED)
  set(pkg_config_env "")
  set(run_env "")
else()
  set(pkg_config_env "PKG_CONFIG_PATH=${libdir}/pkgconfig" "PKG_CONFIG_LIBDIR=")
  set(run_env "LD_LIBRARY_PATH=${libdir}")
endif()
string(REPLACE "\n" ";" shell_lines "${shell_block}")
foreach(line IN LISTS shell_lines)
  if(NOT line MATCHES "^c[+][+] " OR (INSTALLED AND NOT line MATCHES "pkg-config"))
    continue()
  endif()
  string(REGEX REPLACE " +#.*$" "" command "${line}")
  string(REPLACE "<prefix>" "${PREFIX}" command "${command}")
  string(REPLACE "<triplet>" "${TRIPLET}" command "${command}")
  string(REGEX REPLACE "^c[+][+] " "'${CXX}' " command "${command}")
  math(EXPR n "${n} + 1")
  set(dir "${WORK}/line${n}")
  file(WRITE "${dir}/app.cpp" "${app}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${pkg_config_env} sh -c "${command}"
                  WORKING_DIRECTORY "${dir}" RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT rc EQUAL 0)
    string(APPEND failures "  '${line}' failed (${rc}): ${said}\n")
    continue()
  endif()
  if(line MATCHES "pkg-config")
    run_program(a.out "${dir}" ${run_env})
  else()
    run_program(a.out "${dir}")
  endif()
  math(EXPR ran "${ran} + 1")
endforeach()

if(INSTALLED)
  set(against "the installed Debian packages")
  set(expected 4)
else()
  set(against "${PACKAGE}")
  set(expected 6)
endif()
if(failures)
  message(FATAL_ERROR "README's commands against ${against}:\n${failures}")
endif()
if(ran LESS expected)
  message(FATAL_ERROR "only ${ran} of README's commands were found and run")
endif()
message(STATUS "README's ${ran} commands built and ran against ${against}")
