# SPDX-License-Identifier: MIT
# Install rules, in two components:
#   runtime      what a program that uses the library needs at run time: the
#                versioned shared library or the DLL
#   development  what building against it needs: the headers, the link name,
#                the import library or static archive (and for MSVC's ABI the
#                DLL's PDB, beside the DLL), the CMake package and the
#                pkg-config file
include(CMakePackageConfigHelpers)
set(_cmake_dir "${CMAKE_INSTALL_LIBDIR}/cmake/quorvel_lorimet")

install(TARGETS quorvel_lorimet_noop quorvel_lorimet_noop_header EXPORT quorvel_lorimet_targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
if(QUORVEL_LORIMET_MSVC_ABI AND QUORVEL_LORIMET_SHARED)
  # The DLL's PDB, beside the DLL, where a debugger looks for it first (the
  # DLL names it by file name alone): what it needs to show the library's
  # frames.
  install(FILES $<TARGET_PDB_FILE:quorvel_lorimet_noop> DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT development)
endif()
if(TARGET quorvel_lorimet_noop_debug)
  # The Clang MSVC-ABI build's Debug DLL (cmake/windows_dll.cmake), with its
  # import library and PDB, installed as an MSVC Debug configuration's would
  # be: the CMake package's Debug configuration of quorvel::lorimet_noop,
  # in a file that the exported targets' file reads as it reads its own
  # configurations' (quorvel_lorimet-targets-<config>.cmake).
  install(TARGETS quorvel_lorimet_noop_debug
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  install(FILES $<TARGET_PDB_FILE:quorvel_lorimet_noop_debug> DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT development)
  set(_debug_implib "\${_IMPORT_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_LINKER_FILE_NAME:quorvel_lorimet_noop_debug>")
  set(_debug_dll "\${_IMPORT_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:quorvel_lorimet_noop_debug>")
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/quorvel_lorimet-targets-debug.cmake" CONTENT
"# The Debug configuration of quorvel::lorimet_noop: the DLL for callers of
# the Debug layout of MSVC's std::string.
set_property(TARGET quorvel::lorimet_noop APPEND PROPERTY IMPORTED_CONFIGURATIONS DEBUG)
set_target_properties(quorvel::lorimet_noop PROPERTIES
  IMPORTED_IMPLIB_DEBUG \"${_debug_implib}\"
  IMPORTED_LOCATION_DEBUG \"${_debug_dll}\")
list(APPEND _cmake_import_check_targets quorvel::lorimet_noop)
list(APPEND _cmake_import_check_files_for_quorvel::lorimet_noop \"${_debug_implib}\" \"${_debug_dll}\")
")
  install(FILES "${PROJECT_BINARY_DIR}/quorvel_lorimet-targets-debug.cmake" DESTINATION "${_cmake_dir}"
          COMPONENT development)
endif()
install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
# The version header, which the build writes (CMakeLists.txt).
install(DIRECTORY "${QUORVEL_LORIMET_GENERATED_INCLUDE}/" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT development)
install(EXPORT quorvel_lorimet_targets NAMESPACE quorvel::
  FILE quorvel_lorimet-targets.cmake DESTINATION "${_cmake_dir}" COMPONENT development)
configure_package_config_file(cmake/quorvel_lorimet-config.cmake.in
  "${PROJECT_BINARY_DIR}/quorvel_lorimet-config.cmake" INSTALL_DESTINATION "${_cmake_dir}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/quorvel_lorimet-config-version.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/quorvel_lorimet-config.cmake"
  "${PROJECT_BINARY_DIR}/quorvel_lorimet-config-version.cmake"
  DESTINATION "${_cmake_dir}" COMPONENT development)

# pkg-config: the link name is the file name of the library that is linked
# (for an MSVC build's, its configuration's) without prefix or suffix, and
# the definitions are those that the target gives its users.
set(_link_name "$<TARGET_LINKER_FILE_BASE_NAME:quorvel_lorimet_noop>")
set(_pc_cflags "")
get_target_property(_definitions quorvel_lorimet_noop INTERFACE_COMPILE_DEFINITIONS)
if(_definitions)
  foreach(_definition IN LISTS _definitions)
    string(APPEND _pc_cflags " -D${_definition}")
  endforeach()
endif()
# Relative to the .pc file's own folder, so an install tree can be moved.
file(RELATIVE_PATH _pc_prefix "/p/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/p")
string(REGEX REPLACE "/$" "" _pc_prefix "${_pc_prefix}")
configure_file(cmake/quorvel_lorimet_noop.pc.in "${PROJECT_BINARY_DIR}/quorvel_lorimet_noop.pc.in" @ONLY)
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/quorvel_lorimet_noop.pc"
     INPUT "${PROJECT_BINARY_DIR}/quorvel_lorimet_noop.pc.in")
# The header-only form: flags, no library.
configure_file(cmake/quorvel_lorimet_noop_header.pc.in "${PROJECT_BINARY_DIR}/quorvel_lorimet_noop_header.pc"
               @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/quorvel_lorimet_noop.pc"
  "${PROJECT_BINARY_DIR}/quorvel_lorimet_noop_header.pc"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT development)

# The licence and the README: at the top of a Windows install tree, where
# people look for them, and in the documentation folder elsewhere.
if(WIN32)
  set(_doc_dir .)
else()
  set(_doc_dir "${CMAKE_INSTALL_DOCDIR}")
endif()
install(FILES LICENSE README.md DESTINATION "${_doc_dir}" COMPONENT documentation)
