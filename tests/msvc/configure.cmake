# SPDX-License-Identifier: MIT
# An MSVC configuration of the project, as far as Linux can make one: Clang's
# MSVC driver (clang-cl) stands in for cl.exe, and its -fms-compatibility-
# version for the toolset's compiler version (19.44 is v143's last, 19.50
# v145's first). Nothing is built (there is no MSVC library here); what the
# configuration decides is read from what it generates:
#
#   v143      as the msvc presets configure: the DLL is named vc143, Release
#             is compiled with /Zi and linked /DEBUG /OPT:REF /OPT:ICF, the
#             PDB is installed beside the DLL, the package is the -msvc zip,
#             the headers' request for the import library is left on for
#             the package's users, and the tests registered are those that
#             DOC lists between its "msvc-tests" marks
#   v145      a v145 compiler under the presets' tag: configuring fails
#   v145_own  a v145 compiler left to name itself: vc145, not vc143, and the
#             package's users get QUORVEL_LORIMET_NO_AUTOLINK (the headers
#             would ask for a vc143 import library)
#   debug     v143's Debug configuration: the debug runtime and _DEBUG, the
#             ABI tag "gd"
#   static_runtime  v143 with a static runtime (/MT): the ABI tag "s", and
#             QUORVEL_LORIMET_NO_AUTOLINK for the package's users
#
#   cmake -DCASE=... -DARCH=aarch64|x86_64 -DSOURCE=... -DWORK=... -DCLANG_CL=...
#         -DLLVM_LIB=... -DLINKER=... -DGTEST_SOURCE=... -DDOC=... -DVERSION=x.y.z -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(CASE ARCH SOURCE WORK CLANG_CL LLVM_LIB LINKER GTEST_SOURCE DOC VERSION)
string(REGEX REPLACE "^([0-9]+)[.]([0-9]+)[.].*" "\\1_\\2" version_tag "${VERSION}")
file(REMOVE_RECURSE "${WORK}")

# case | compiler version | options | toolset | ABI tag | autolink for users
set(cases
  "v143|19.44|-DQUORVEL_LORIMET_TOOLSET_TAG=vc143|vc143||on"
  "v145|19.50|-DQUORVEL_LORIMET_TOOLSET_TAG=vc143|||"
  "v145_own|19.50||vc145||off"
  "debug|19.44|-DQUORVEL_LORIMET_TOOLSET_TAG=vc143|vc143|-gd|on"
  "static_runtime|19.44|-DQUORVEL_LORIMET_TOOLSET_TAG=vc143 -DCMAKE_MSVC_RUNTIME_LIBRARY=MultiThreaded$<$<CONFIG:Debug>:Debug>|vc143|-s|off")
set(row "")
foreach(entry IN LISTS cases)
  if(entry MATCHES "^${CASE}[|]")
    set(row "${entry}")
  endif()
endforeach()
if(NOT row)
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
string(REPLACE "|" ";" row "${row}")
list(GET row 1 version)
list(GET row 2 tag)
list(GET row 3 toolset)
list(GET row 4 abi_tag)
list(GET row 5 autolink)
separate_arguments(tag UNIX_COMMAND "${tag}")
set(build_type Release)
if(CASE STREQUAL "debug")
  set(build_type Debug)
endif()
if(ARCH STREQUAL "aarch64")
  set(arch_tag a64)
  set(package_arch arm64)
else()
  set(arch_tag x64)
  set(package_arch x64)
endif()

set(flags "-fms-compatibility-version=${version}")
# The tests that run programs are registered as natively, with an emulator
# that is never started.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}" -G Ninja -DCMAKE_SYSTEM_NAME=Windows
          -DCMAKE_SYSTEM_PROCESSOR=${ARCH} -DCMAKE_BUILD_TYPE=${build_type}
          "-DCMAKE_C_COMPILER=${CLANG_CL}" "-DCMAKE_CXX_COMPILER=${CLANG_CL}"
          -DCMAKE_C_COMPILER_TARGET=${ARCH}-pc-windows-msvc -DCMAKE_CXX_COMPILER_TARGET=${ARCH}-pc-windows-msvc
          "-DCMAKE_C_FLAGS=${flags}" "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_AR=${LLVM_LIB}"
          "-DCMAKE_LINKER=${LINKER}" -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
          -DQUORVEL_LORIMET_BUILD_TESTS=ON -DCMAKE_CROSSCOMPILING_EMULATOR=never-started
          "-DFETCHCONTENT_SOURCE_DIR_GOOGLETEST=${GTEST_SOURCE}" -DFETCHCONTENT_FULLY_DISCONNECTED=ON
          ${tag}
  RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)

set(failures "")
string(REGEX REPLACE "[ \n]+" " " said "${output}")
if(CASE STREQUAL "v145")
  if(rc EQUAL 0)
    string(APPEND failures "  a v145 compiler configured a DLL named vc143\n")
  elseif(NOT said MATCHES "toolset vc145, but the DLL's name would claim vc143")
    string(APPEND failures "  refused for another reason:\n${output}\n")
  endif()
elseif(NOT rc EQUAL 0)
  string(APPEND failures "  configuring failed:\n${output}\n")
else()
  set(module "quorvel_lorimet_noop-${toolset}-mt${abi_tag}-${arch_tag}-${version_tag}")
  file(READ "${WORK}/build.ninja" ninja)
  if(NOT ninja MATCHES "bin/${module}[.]dll")
    string(APPEND failures "  no ${module}.dll is built\n")
  endif()
  # The library's link line, and the compile lines of its sources.
  string(REGEX MATCH "build bin/${module}[.]dll[^\n]*\n( [^\n]*\n)*" link "${ninja}")
  set(link_flags /DEBUG /PDBALTPATH:%_PDB%)
  if(NOT build_type STREQUAL "Debug")
    list(APPEND link_flags /OPT:REF /OPT:ICF)
  endif()
  foreach(flag IN LISTS link_flags)
    if(NOT link MATCHES " ${flag}( |\n)")
      string(APPEND failures "  the DLL is not linked with ${flag}\n")
    endif()
  endforeach()
  string(REGEX MATCH "build CMakeFiles/quorvel_lorimet_noop[.]dir/src/frame[.]cpp[.]obj[^\n]*\n( [^\n]*\n)*"
         compile "${ninja}")
  if(NOT compile MATCHES " [-/]Zi( |\n)")
    string(APPEND failures "  the library is not compiled with /Zi\n")
  endif()
  file(READ "${WORK}/cmake_install.cmake" install)
  if(NOT install MATCHES "DESTINATION \"[$]{CMAKE_INSTALL_PREFIX}/bin\" TYPE FILE FILES \"[^\"]*/${module}[.]pdb\"")
    string(APPEND failures "  the PDB is not installed in bin/, beside the DLL\n")
  endif()
  file(GLOB exported "${WORK}/CMakeFiles/Export/*/quorvel_lorimet-targets.cmake")
  file(READ "${exported}" exported)
  if(exported MATCHES "QUORVEL_LORIMET_NO_AUTOLINK")
    set(users off)
  else()
    set(users on)
  endif()
  if(NOT users STREQUAL autolink)
    string(APPEND failures "  the package's users have the headers' request for the import library ${users}, not ${autolink}\n")
  endif()
  file(READ "${WORK}/CPackConfig.cmake" cpack)
  set(package "quorvel_lorimet_noop-${VERSION}-windows-${package_arch}-msvc")
  if(NOT cpack MATCHES "CPACK_PACKAGE_FILE_NAME \"${package}\"")
    string(APPEND failures "  the package is not ${package}\n")
  endif()

  if(CASE STREQUAL "v143")
    # The tests registered, against DOC's list: `name` or `prefix.*`, and
    # "(ARM64)" after those that only the ARM64 build has.
    lorimet_run(listing "${CMAKE_COMMAND}" -E chdir "${WORK}" ctest -N)
    string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" registered "${listing}")
    list(TRANSFORM registered REPLACE "Test +#[0-9]+: " "")
    file(READ "${DOC}" doc)
    string(REGEX MATCH "<!-- msvc-tests -->.*<!-- /msvc-tests -->" listed "${doc}")
    string(REGEX MATCHALL "`[a-z_.*]+`( [(]ARM64[)])?" listed "${listed}")
    if(NOT listed)
      message(FATAL_ERROR "${DOC} lists no tests between <!-- msvc-tests --> and <!-- /msvc-tests -->")
    endif()
    foreach(entry IN LISTS listed)
      string(REGEX MATCH "`([^`]+)`" _ "${entry}")
      set(pattern "${CMAKE_MATCH_1}")
      string(REPLACE "." "[.]" regex "${pattern}")
      string(REPLACE "[.]*" "([.].*)?" regex "${regex}")
      set(matched "")
      foreach(test IN LISTS registered)
        if(test MATCHES "^${regex}$")
          list(APPEND matched "${test}")
        endif()
      endforeach()
      list(REMOVE_ITEM registered ${matched})
      if(entry MATCHES "ARM64" AND NOT ARCH STREQUAL "aarch64")
        if(matched)
          string(APPEND failures "  ${DOC} lists ${pattern} for ARM64 only; ${ARCH} registers it\n")
        endif()
      elseif(NOT matched)
        string(APPEND failures "  ${DOC} lists ${pattern}; no such test is registered\n")
      endif()
    endforeach()
    foreach(test IN LISTS registered)
      string(APPEND failures "  ${test} is registered; ${DOC} does not list it\n")
    endforeach()
  endif()
endif()
if(failures)
  message(FATAL_ERROR "MSVC configuration, ${CASE}, ${ARCH}:\n${failures}")
endif()
message(STATUS "MSVC configuration, ${CASE}, ${ARCH}: as expected")
