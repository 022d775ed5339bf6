# SPDX-License-Identifier: MIT
# Release packages, made by CPack from the install rules (cmake/install.cmake):
#
#   Linux    quorvel_lorimet_noop-<version>-linux-<processor>.tar.gz, the
#            install tree; and two Debian packages: the runtime package named
#            after the SONAME, libquorvel-lorimet-noop<major>.<minor>, with
#            the versioned .so files, and its -dev package.
#   Windows  quorvel_lorimet_noop-<version>-windows-<arch>-<abi>.zip, where
#            <abi> is gnu or msvc, the C++ ABI of the DLL inside.
#
# Every package gets a .sha256 file beside it. Packages are reproducible:
# every time in them is SOURCE_DATE_EPOCH, taken from the environment or, where
# it sets none, from the date of the commit being built (a source tree without
# either cannot be packaged), and cpack_normalise.cmake writes each in one
# canonical form.
set(_version "${PROJECT_VERSION}")
set(_soversion "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QUORVEL_LORIMET_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE QUORVEL_LORIMET_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT QUORVEL_LORIMET_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set(QUORVEL_LORIMET_SOURCE_DATE_EPOCH "")
endif()

# What the bills of materials (sbom.cmake) name: the sources, where they are a
# git checkout its commit and how the tree differs from it, read with git
# when each package is made, after the build; and the tools that build: the
# compiler, the linker where it is not the compiler's own (what the toolchain
# links its DLLs with; GNU's ld; lld-link for Clang with MSVC's ABI), CMake.
find_package(Git QUIET)
set(CPACK_QUORVEL_LORIMET_GIT "")
if(GIT_FOUND)
  set(CPACK_QUORVEL_LORIMET_GIT "${GIT_EXECUTABLE}")
endif()
set(CPACK_QUORVEL_LORIMET_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_QUORVEL_LORIMET_BINARY_DIR "${PROJECT_BINARY_DIR}")
set(CPACK_QUORVEL_LORIMET_TOOLS "${CMAKE_CXX_COMPILER}" "${CMAKE_COMMAND}")
if(QUORVEL_LORIMET_DLL_LINK_TOOLS)
  list(APPEND CPACK_QUORVEL_LORIMET_TOOLS ${QUORVEL_LORIMET_DLL_LINK_TOOLS})
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-prog-name=ld OUTPUT_VARIABLE _ld
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_program(QUORVEL_LORIMET_GNU_LD NAMES "${_ld}")
  if(QUORVEL_LORIMET_GNU_LD)
    list(APPEND CPACK_QUORVEL_LORIMET_TOOLS "${QUORVEL_LORIMET_GNU_LD}")
  endif()
elseif(QUORVEL_LORIMET_MSVC_ABI AND NOT MSVC)
  list(APPEND CPACK_QUORVEL_LORIMET_TOOLS "${CMAKE_LINKER}")
endif()

set(CPACK_PACKAGE_NAME quorvel_lorimet_noop)
set(CPACK_PACKAGE_VENDOR "the quorvel lorimet authors")
set(CPACK_PACKAGE_CONTACT "quorvel lorimet authors <quorvel-lorimet@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stack-trace facility, null form: stack traces switched off")
set(CPACK_PACKAGE_VERSION "${_version}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_THREADS 1)

if(WIN32)
  if(MSVC OR QUORVEL_LORIMET_MSVC_ABI)
    set(_abi msvc)
  else()
    set(_abi gnu)
  endif()
  # Windows' own names for the architectures, from the DLL's architecture tag
  # (which MSVC reads from its compiler, not from the host), else from the
  # target processor.
  if(QUORVEL_LORIMET_ARCH_TAG)
    quorvel_lorimet_processor(_arch "${QUORVEL_LORIMET_ARCH_TAG}")
  else()
    set(_arch "${QUORVEL_LORIMET_PROCESSOR}")
  endif()
  set(CPACK_PACKAGE_FILE_NAME "quorvel_lorimet_noop-${_version}-windows-${_arch}-${_abi}")
  set(CPACK_GENERATOR ZIP)
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}" _system)
  set(CPACK_PACKAGE_FILE_NAME "quorvel_lorimet_noop-${_version}-${_system}-${CMAKE_SYSTEM_PROCESSOR}")
  set(CPACK_GENERATOR TGZ)
  # The shared library ships without its symbol table; the DLLs are linked
  # without one.
  set(CPACK_STRIP_FILES ON)
endif()
# The archives hold the whole install tree (every component but the Debian
# packages' own files, which are installed only when asked for) under one top
# folder named after the package. cpack_normalise.cmake writes them anew in
# sorted order.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_ARCHIVE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}")
set(CPACK_COMPONENTS_ALL runtime development documentation)

# Debian: one package per group (cpack_options.cmake.in).
set(QUORVEL_LORIMET_DEB_RUNTIME "libquorvel-lorimet-noop${_soversion}")
set(QUORVEL_LORIMET_DEB_DEVELOPMENT "libquorvel-lorimet-noop-dev")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Programs built against it need this version or a later one, of any Debian
# revision.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The target's Debian architecture, not the build machine's: the packages
# of a cross build are the target's.
if(QUORVEL_LORIMET_PROCESSOR STREQUAL "x64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
elseif(QUORVEL_LORIMET_PROCESSOR STREQUAL "arm64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
set(CPACK_DEBIAN_LIB_PACKAGE_NAME "${QUORVEL_LORIMET_DEB_RUNTIME}")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME "${QUORVEL_LORIMET_DEB_DEVELOPMENT}")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${QUORVEL_LORIMET_DEB_RUNTIME} (= ${_version}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
set(CPACK_COMPONENT_RUNTIME_GROUP lib)
set(CPACK_COMPONENT_DEBIAN_RUNTIME_GROUP lib)
set(CPACK_COMPONENT_DEVELOPMENT_GROUP dev)
set(CPACK_COMPONENT_DEBIAN_DEVELOPMENT_GROUP dev)
set(CPACK_DEBIAN_LIB_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
Link this library instead of a real back-end of the quorvel lorimet
stack-trace facility, and every stack-trace request of a program is answered
at once with the neutral result: no frames are captured, nothing is written,
every string is empty. It holds no state, allocates nothing and makes no
system call.")
set(CPACK_DEBIAN_DEV_DESCRIPTION "stack-trace facility, null form: development files
The headers, the link to the shared library, the CMake package and the
pkg-config file for building programs against the null form of the quorvel
lorimet stack-trace facility.")
# The loader's cache is refreshed by dpkg's ldconfig trigger, not by scripts
# (cpack_normalise.cmake takes out the ones CPack writes).
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/triggers")

# The Debian packages' own files, installed only when a Debian package asks
# for its component: the copyright file, the changelog (compressed without a
# name or time in it, as Debian wants it) and lintian's overrides.
if(NOT WIN32)
  find_program(QUORVEL_LORIMET_GZIP gzip)
  if(QUORVEL_LORIMET_SOURCE_DATE_EPOCH AND QUORVEL_LORIMET_GZIP)
    set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} "${QUORVEL_LORIMET_SOURCE_DATE_EPOCH}")
    string(TIMESTAMP _changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in"
                   "${PROJECT_BINARY_DIR}/debian/changelog.Debian" @ONLY)
    execute_process(COMMAND "${QUORVEL_LORIMET_GZIP}" -9nf "${PROJECT_BINARY_DIR}/debian/changelog.Debian"
                    RESULT_VARIABLE _rc)
    if(_rc)
      message(FATAL_ERROR "gzip could not compress the Debian changelog")
    endif()
    foreach(_component runtime development)
      string(TOUPPER "${_component}" _upper)
      set(_package "${QUORVEL_LORIMET_DEB_${_upper}}")
      install(FILES "${PROJECT_SOURCE_DIR}/cmake/debian/copyright"
                    "${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz"
              DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${_package}"
              COMPONENT debian_${_component} EXCLUDE_FROM_ALL)
      # What lintian reports by design, each with its reason.
      configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/${_component}.lintian-overrides.in"
                     "${PROJECT_BINARY_DIR}/debian/${_package}" @ONLY)
      install(FILES "${PROJECT_BINARY_DIR}/debian/${_package}"
              DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides"
              COMPONENT debian_${_component} EXCLUDE_FROM_ALL)
    endforeach()
  endif()
endif()

configure_file("${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake.in"
               "${PROJECT_BINARY_DIR}/cpack_options.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/cpack_options.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/cpack_fixed_times.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/cpack_normalise.cmake")
# The archive's name, for the package tests (CPack changes its variable).
set(QUORVEL_LORIMET_ARCHIVE_NAME "${CPACK_PACKAGE_FILE_NAME}")
include(CPack)
