# SPDX-License-Identifier: MIT
# README's commands for using the packages, run against the packages
# themselves as a user would copy them, with only <prefix> and <triplet>
# filled in: README's C++ snippet is app.cpp; its CMake lines, in a project
# around app.cpp, configured with CMAKE_PREFIX_PATH=<prefix> (as written, and
# with the target its comment offers instead); and each compiler line of its
# pkg-config block. Each program must build, run and exit with 0.
#
# An archive is unpacked at <prefix> (unpack_packages.cmake), with
# PKG_CONFIG_PATH and, for a program linked through pkg-config,
# LD_LIBRARY_PATH as README says. The Debian packages are unpacked rather
# than installed (that would need root and change the machine): pkg-config
# gets the unpacked root as its sysroot, and LD_LIBRARY_PATH stands for the
# loader's own path.
#
#   cmake -DPACKAGE=file[;file...] -DWORK=... -DREADME=README.md -DCXX=c++
#         -DTRIPLET=x86_64-linux-gnu -DGENERATOR=... -P this
include("${CMAKE_CURRENT_LIST_DIR}/unpack_packages.cmake")
lorimet_require_defined(README CXX TRIPLET GENERATOR)
set(libdir "${PREFIX}/lib/${TRIPLET}")

lorimet_readme_block(app "${README}" cpp)
lorimet_readme_block(cmake_lines "${README}" cmake)
file(READ "${README}" text)
string(REPLACE ";" "<semicolon>" text "${text}")
if(NOT text MATCHES "```sh\n([^`]*pkg-config[^`]*)```")
  message(FATAL_ERROR "README has no pkg-config block")
endif()
string(REPLACE "<semicolon>" ";" shell_block "${CMAKE_MATCH_1}")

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
              "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
              -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  lorimet_run(_ "${CMAKE_COMMAND}" --build "${dir}/build")
  run_program(app "${dir}/build")
  math(EXPR ran "${ran} + 1")
endforeach()

# The compiler lines, each in a folder of its own, through sh as a user's
# shell would run them.
if(DEFINED PKG_CONFIG_PREFIX)
  set(pkg_config_env "PKG_CONFIG_SYSROOT_DIR=${root}"
      "PKG_CONFIG_LIBDIR=${root}/usr/lib/${TRIPLET}/pkgconfig:${root}/usr/share/pkgconfig" PKG_CONFIG_PATH=)
else()
  set(pkg_config_env "PKG_CONFIG_PATH=${libdir}/pkgconfig" "PKG_CONFIG_LIBDIR=")
endif()
string(REPLACE "\n" ";" shell_lines "${shell_block}")
foreach(line IN LISTS shell_lines)
  if(NOT line MATCHES "^c[+][+] ")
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
    run_program(a.out "${dir}" "LD_LIBRARY_PATH=${libdir}")
  else()
    run_program(a.out "${dir}")
  endif()
  math(EXPR ran "${ran} + 1")
endforeach()

if(failures)
  message(FATAL_ERROR "README's commands against ${PACKAGE}:\n${failures}")
endif()
if(ran LESS 6)
  message(FATAL_ERROR "only ${ran} of README's commands were found and run")
endif()
message(STATUS "README's ${ran} commands built and ran against the package")
