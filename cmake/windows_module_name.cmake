# The DLL's file name is built from tags, each after a hyphen:
#   <name>-<toolset>-<threading>-<architecture>-<major>_<minor>.dll
# for example quorvel_lorimet_noop-vc143-mt-a64-1_88.dll. Each tag can be set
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

function(quorvel_lorimet_windows_module_name out base)
  set(${out} "${base}-${QUORVEL_LORIMET_TOOLSET_TAG}-${QUORVEL_LORIMET_THREADING_TAG}-${QUORVEL_LORIMET_ARCH_TAG}-${QUORVEL_LORIMET_VERSION_TAG}" PARENT_SCOPE)
endfunction()
