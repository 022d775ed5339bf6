# SPDX-License-Identifier: MIT
# The Windows DLL: its name, its entry point and how it is linked.
#
# The DLL's file name is built from tags, each after a hyphen:
#   <name>-<toolset>-<threading>[-d]-<architecture>-<major>_<minor>.dll
# for example quorvel_lorimet_noop-vc143-mt-a64-1_88.dll; an MSVC Debug
# build's is quorvel_lorimet_noop-vc143-mt-d-a64-1_88.dll. Each tag can be set
# from the cache; by default it is derived from the compiler and the target.

if(MSVC AND MSVC_TOOLSET_VERSION)
  set(_toolset_default "vc${MSVC_TOOLSET_VERSION}")
else()
  set(_toolset_default "vc143")
endif()

# MSVC reports the target in CMAKE_CXX_COMPILER_ARCHITECTURE_ID; toolchain files
# for cross builds set CMAKE_SYSTEM_PROCESSOR.
if(CMAKE_CXX_COMPILER_ARCHITECTURE_ID)
  set(_processor "${CMAKE_CXX_COMPILER_ARCHITECTURE_ID}")
else()
  set(_processor "${CMAKE_SYSTEM_PROCESSOR}")
endif()
string(TOLOWER "${_processor}" _processor)
if(_processor MATCHES "^(arm64|aarch64)$")
  set(_arch_default a64)
elseif(_processor MATCHES "^(x64|x86_64|amd64)$")
  set(_arch_default x64)
elseif(_processor MATCHES "^(x86|i[3-6]86)$")
  set(_arch_default x32)
else()
  message(FATAL_ERROR "No architecture tag is known for processor '${_processor}'; "
                      "set QUORVEL_LORIMET_ARCH_TAG.")
endif()

set(QUORVEL_LORIMET_TOOLSET_TAG "${_toolset_default}" CACHE STRING "Toolset tag of the DLL's name")
set(QUORVEL_LORIMET_THREADING_TAG "mt" CACHE STRING "Threading tag of the DLL's name")
set(QUORVEL_LORIMET_ARCH_TAG "${_arch_default}" CACHE STRING "Architecture tag of the DLL's name")
set(QUORVEL_LORIMET_VERSION_TAG "${PROJECT_VERSION_MAJOR}_${PROJECT_VERSION_MINOR}"
    CACHE STRING "Version tag of the DLL's name")

# quorvel_lorimet_windows_module_name(OUT BASE [DEBUG_TAG]): the module name;
# a debug build's carries its tag after the threading tag.
function(quorvel_lorimet_windows_module_name out base)
  set(threading "${QUORVEL_LORIMET_THREADING_TAG}")
  if(ARGN)
    string(APPEND threading "-${ARGN}")
  endif()
  set(${out} "${base}-${QUORVEL_LORIMET_TOOLSET_TAG}-${threading}-${QUORVEL_LORIMET_ARCH_TAG}-${QUORVEL_LORIMET_VERSION_TAG}" PARENT_SCOPE)
endfunction()

# quorvel_lorimet_minimal_dll(TARGET): a DLL of this project. Its entry point
# is src/dll_main.cpp's DllMain, which turns per-thread notifications off at
# process attach and does nothing else. With the GNU toolchains it is linked
# without the C and C++ runtime, so that nothing else runs at load, at thread
# start or at thread exit, and without a time stamp, so that the same sources
# give the same bytes: mingw-w64 GCC here; Zig's Clang through its own rule
# (cmake/toolchains/windows-arm64-zig-rules.cmake).
function(quorvel_lorimet_minimal_dll target)
  target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src/dll_main.cpp")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${target} PRIVATE -nostdlib -nostartfiles "LINKER:-e,DllMain"
      "LINKER:--no-insert-timestamp"
      $<$<NOT:$<OR:$<CONFIG:Debug>,$<CONFIG:RelWithDebInfo>>>:-s>)
    target_link_libraries(${target} PRIVATE kernel32)
  endif()
endfunction()

# quorvel_lorimet_windows_dll(TARGET): makes TARGET the library's DLL: a
# minimal DLL under the module name.
function(quorvel_lorimet_windows_dll target)
  quorvel_lorimet_minimal_dll(${target})
  quorvel_lorimet_windows_module_name(module_name ${target})
  # The tags carry the version, so it takes no "lib" prefix and no version
  # suffix of its own.
  set_target_properties(${target} PROPERTIES OUTPUT_NAME "${module_name}" PREFIX "" IMPORT_PREFIX "")
  if(MSVC)
    # MSVC's Debug configuration uses the debug runtime, whose std::string is
    # laid out differently: its DLL must not be mistaken for Release's. It
    # carries the tag "d", as MSVC marks its own debug runtime.
    quorvel_lorimet_windows_module_name(debug_name ${target} d)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME_DEBUG "${debug_name}")
  endif()
endfunction()
