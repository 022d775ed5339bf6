# SPDX-License-Identifier: MIT
# The Windows DLL: its name, its entry point and how it is linked.
#
# The DLL's file name is built from tags, each after a hyphen:
#   <name>-<toolset>-<threading>[-<abi>]-<architecture>-<major>_<minor>.dll
# for example quorvel_lorimet_noop-vc143-mt-a64-<major>_<minor>.dll. The ABI
# tag is a run of letters in a fixed order, each for something the DLL was
# built with: "s" a static C runtime, "g" the debug C runtime, "d" debug code
# (_DEBUG); a DLL built with none of them has no ABI tag. An MSVC Debug
# build's DLL is therefore quorvel_lorimet_noop-vc143-mt-gd-a64-<major>_<minor>.dll.
# The ABI tag is derived from what the build compiles and links (see
# quorvel_lorimet_abi_tag); every other tag can be set from the cache and is
# by default derived from the compiler and the target.

# The DLL's C++ ABI: MSVC's with MSVC (and clang-cl), and with Clang targeting
# *-windows-msvc (the Clang MSVC-ABI toolchains); GNU's (Itanium) with the
# MinGW-w64 and Zig toolchains.
if(MSVC OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
  set(QUORVEL_LORIMET_MSVC_ABI ON)
else()
  set(QUORVEL_LORIMET_MSVC_ABI OFF)
endif()

# An MSVC build's toolset tag is that of the compiler that really builds it,
# read from its version (_MSC_VER): v143 is MSVC 14.30 to 14.44 (19.30 to
# 19.44), v145 is 14.50 on (19.50 on). CMake's own MSVC_TOOLSET_VERSION is not
# used: CMake releases that predate a toolset give the one before it. Clang
# with MSVC's ABI builds for v143's callers (its std::string is v143's, see
# src/msvc_std/string); a GNU-ABI DLL carries "gnu" in place of a toolset, so
# that no file claims a toolset whose ABI it does not follow, and one process
# can hold DLLs of both ABIs.
if(MSVC)
  if(MSVC_VERSION GREATER_EQUAL 1960)
    set(_toolset_default "")
  elseif(MSVC_VERSION GREATER_EQUAL 1950)
    set(_toolset_default vc145)
  elseif(MSVC_VERSION GREATER_EQUAL 1930)
    set(_toolset_default vc143)
  elseif(MSVC_VERSION GREATER_EQUAL 1920)
    set(_toolset_default vc142)
  elseif(MSVC_VERSION GREATER_EQUAL 1910)
    set(_toolset_default vc141)
  else()
    set(_toolset_default vc140)
  endif()
  if(NOT _toolset_default AND NOT QUORVEL_LORIMET_TOOLSET_TAG)
    message(FATAL_ERROR "No toolset tag is known for MSVC ${MSVC_VERSION}; set QUORVEL_LORIMET_TOOLSET_TAG.")
  endif()
elseif(QUORVEL_LORIMET_MSVC_ABI)
  set(_toolset_default vc143)
else()
  set(_toolset_default gnu)
endif()

# The target's processor (cmake/processor.cmake), as the DLL's name tags it.
if(QUORVEL_LORIMET_PROCESSOR STREQUAL "arm64")
  set(_arch_default a64)
elseif(QUORVEL_LORIMET_PROCESSOR STREQUAL "x64")
  set(_arch_default x64)
elseif(QUORVEL_LORIMET_PROCESSOR STREQUAL "x86")
  set(_arch_default x32)
else()
  message(FATAL_ERROR "No architecture tag is known for processor '${CMAKE_SYSTEM_PROCESSOR}'; "
                      "set QUORVEL_LORIMET_ARCH_TAG.")
endif()

set(QUORVEL_LORIMET_TOOLSET_TAG "${_toolset_default}" CACHE STRING "Toolset tag of the DLL's name")
# A name that claims another toolset than the one that builds it would hand
# MSVC's callers a DLL of the wrong runtime: the MSVC presets set the tag
# they promise (vc143), and a compiler of another toolset stops here.
if(MSVC AND _toolset_default AND NOT QUORVEL_LORIMET_TOOLSET_TAG STREQUAL _toolset_default)
  message(FATAL_ERROR
    "This build's compiler (MSVC_VERSION ${MSVC_VERSION}) is toolset ${_toolset_default}, but the "
    "DLL's name would claim ${QUORVEL_LORIMET_TOOLSET_TAG} (QUORVEL_LORIMET_TOOLSET_TAG). Select the "
    "toolset that the name claims (for vc143: -T v143 with a Visual Studio generator, or a developer "
    "prompt opened with -vcvars_ver=14.44), or configure afresh with the tag of this one.")
endif()
set(QUORVEL_LORIMET_THREADING_TAG "mt" CACHE STRING "Threading tag of the DLL's name")
set(QUORVEL_LORIMET_ARCH_TAG "${_arch_default}" CACHE STRING "Architecture tag of the DLL's name")
set(QUORVEL_LORIMET_VERSION_TAG "${PROJECT_VERSION_MAJOR}_${PROJECT_VERSION_MINOR}"
    CACHE STRING "Version tag of the DLL's name")

# quorvel_lorimet_abi_tag(OUT TARGET): TARGET's ABI tag, with the hyphen
# before it, from what TARGET is built with; empty where it has none. With
# MSVC it comes from the runtime library (MSVC_RUNTIME_LIBRARY, or CMake's
# default where that is not set) as a generator expression, since the runtime
# may differ by configuration: "s" for a static runtime (/MT, /MTd), "g" for a
# debug one (/MTd, /MDd), and with it "d", as cl.exe defines _DEBUG with
# every debug runtime. Every other DLL here links no C runtime (never "s"):
# "g" where it links the debug runtime's import library
# (QUORVEL_LORIMET_DEBUG_RUNTIME_IMPORTS_DEF), "d" where it is compiled with
# _DEBUG. Called once TARGET's definitions and libraries are set.
function(quorvel_lorimet_abi_tag out target)
  if(MSVC)
    get_target_property(runtime ${target} MSVC_RUNTIME_LIBRARY)
    if(NOT runtime)
      set(runtime "MultiThreaded$<$<CONFIG:Debug>:Debug>DLL")
    endif()
    set(static "$<OR:$<STREQUAL:${runtime},MultiThreaded>,$<STREQUAL:${runtime},MultiThreadedDebug>>")
    set(debug "$<OR:$<STREQUAL:${runtime},MultiThreadedDebug>,$<STREQUAL:${runtime},MultiThreadedDebugDLL>>")
    set(${out} "$<$<OR:${static},${debug}>:->$<${static}:s>$<${debug}:gd>" PARENT_SCOPE)
    return()
  endif()
  set(tag "")
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(QUORVEL_LORIMET_DEBUG_RUNTIME_IMPORTS_DEF AND libraries)
    quorvel_lorimet_imports_library(runtime "${QUORVEL_LORIMET_DEBUG_RUNTIME_IMPORTS_DEF}")
    if(runtime IN_LIST libraries)
      string(APPEND tag g)
    endif()
  endif()
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(definitions AND "_DEBUG" IN_LIST definitions)
    string(APPEND tag d)
  endif()
  if(tag)
    set(tag "-${tag}")
  endif()
  set(${out} "${tag}" PARENT_SCOPE)
endfunction()

# quorvel_lorimet_windows_module_name(TARGET BASE): names TARGET's DLL, its
# import library and its PDB by the module name, with TARGET's ABI tag. The
# tags carry the version, so it takes no "lib" prefix and no version suffix
# of its own.
function(quorvel_lorimet_windows_module_name target base)
  quorvel_lorimet_abi_tag(abi ${target})
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "" OUTPUT_NAME
    "${base}-${QUORVEL_LORIMET_TOOLSET_TAG}-${QUORVEL_LORIMET_THREADING_TAG}${abi}-${QUORVEL_LORIMET_ARCH_TAG}-${QUORVEL_LORIMET_VERSION_TAG}")
endfunction()

# quorvel_lorimet_minimal_dll(TARGET): a DLL of this project. Its entry point
# is src/dll_main.cpp's DllMain, which turns per-thread notifications off at
# process attach and does nothing else. With the GNU toolchains it is linked
# without the C and C++ runtime, so that nothing else runs at load, at thread
# start or at thread exit, and without a time stamp, so that the same sources
# give the same bytes: by LLD, through the toolchains' own rules for DLLs
# (cmake/toolchains/windows-x64-mingw-rules.cmake for mingw-w64 GCC's
# objects, windows-arm64-zig-rules.cmake for Zig's). Every DLL but MSVC's
# own has its own load configuration (src/load_config.cpp) and is marked for
# Control Flow Guard, and on x64 for CET shadow stacks.
#
# With Clang for MSVC's ABI it is linked the same way, by lld-link, against an
# import library of the project's own (cmake/toolchains/kernel32.def), with a
# PDB and a deterministic link (/Brepro): the DLL names its PDB by file name
# alone, the objects carry no build path, and the PDB records the build
# folder as /build (/pdbsourcepath), so that the same sources give the same
# bytes wherever they are built.
#
# With MSVC it links MSVC's runtime, as MSVC's users expect, and every
# configuration has a PDB: Release is compiled /Zi and linked /DEBUG with
# /OPT:REF and /OPT:ICF (which /DEBUG alone would turn off, with incremental
# linking on), so that the DLL is as small as without it; the DLL names its
# PDB by file name alone, not by the build's path. It is compiled and linked
# for Control Flow Guard (/guard:cf, whose load configuration MSVC's runtime
# supplies), marked compatible with CET shadow stacks on x64 (/CETCOMPAT),
# and built deterministically: /Brepro in place of time stamps and of a
# random PDB signature, the sources' folder recorded as /build (/pathmap).
function(quorvel_lorimet_minimal_dll target)
  target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src/dll_main.cpp")
  if(NOT MSVC)
    # Without a C runtime, the load configuration is the DLL's own.
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src/load_config.cpp")
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Linked by LLD (the toolchain's rule for DLLs), which marks the DLL for
    # Control Flow Guard and, on x64, CET.
    target_link_options(${target} PRIVATE -nostdlib -nostartfiles "LINKER:-e,DllMain"
      "LINKER:--no-insert-timestamp" "LINKER:--guard-cf"
      $<$<STREQUAL:${QUORVEL_LORIMET_ARCH_TAG},x64>:LINKER:--Xlink=-cetcompat>
      $<$<NOT:$<OR:$<CONFIG:Debug>,$<CONFIG:RelWithDebInfo>>>:-s>)
    target_link_libraries(${target} PRIVATE kernel32)
  elseif(QUORVEL_LORIMET_MSVC_ABI AND NOT MSVC)
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -cfguard")
    target_link_options(${target} PRIVATE /entry:DllMain /nodefaultlib /debug "/pdbaltpath:%_PDB%" /Brepro
      /pdbsourcepath:/build /opt:ref /opt:icf /guard:cf)
    if(QUORVEL_LORIMET_ARCH_TAG STREQUAL "x64")
      target_link_options(${target} PRIVATE /cetcompat)
    endif()
    quorvel_lorimet_system_imports(${target})
  elseif(MSVC)
    if(POLICY CMP0141)
      set_target_properties(${target} PROPERTIES MSVC_DEBUG_INFORMATION_FORMAT ProgramDatabase)
    else()
      # Before CMake 3.25 the configurations' flags carry /Zi where they
      # have debug information.
      target_compile_options(${target} PRIVATE $<$<OR:$<CONFIG:Release>,$<CONFIG:MinSizeRel>>:/Zi>)
    endif()
    target_compile_options(${target} PRIVATE /guard:cf /Brepro "/pathmap:${PROJECT_SOURCE_DIR}=/build")
    target_link_options(${target} PRIVATE /DEBUG "/PDBALTPATH:%_PDB%" /guard:cf /Brepro
      $<$<NOT:$<CONFIG:Debug>>:/OPT:REF> $<$<NOT:$<CONFIG:Debug>>:/OPT:ICF>)
    if(QUORVEL_LORIMET_ARCH_TAG STREQUAL "x64")
      target_link_options(${target} PRIVATE /CETCOMPAT)
    endif()
  endif()
endfunction()

# quorvel_lorimet_imports_library(OUT DEF): the import library that
# quorvel_lorimet_system_imports writes from DEF.
function(quorvel_lorimet_imports_library out def)
  get_filename_component(name "${def}" NAME_WE)
  set(${out} "${CMAKE_BINARY_DIR}/system-imports/${name}.lib" PARENT_SCOPE)
endfunction()

# quorvel_lorimet_system_imports(TARGET [DEF]): with Clang for MSVC's ABI,
# TARGET links the import library of the system functions in DEF (by default
# QUORVEL_LORIMET_SYSTEM_IMPORTS_DEF, KERNEL32's, set by the toolchain),
# written by lld-link once per build folder and DEF.
function(quorvel_lorimet_system_imports target)
  set(def "${QUORVEL_LORIMET_SYSTEM_IMPORTS_DEF}")
  if(ARGN)
    set(def "${ARGN}")
  endif()
  get_filename_component(name "${def}" NAME_WE)
  quorvel_lorimet_imports_library(lib "${def}")
  set(imports quorvel_lorimet_system_imports)
  if(NOT name STREQUAL "kernel32")
    string(APPEND imports "_${name}")
  endif()
  if(NOT TARGET ${imports})
    if(QUORVEL_LORIMET_ARCH_TAG STREQUAL "a64")
      set(machine arm64)
    else()
      set(machine x64)
    endif()
    add_custom_command(OUTPUT "${lib}"
      COMMAND "${CMAKE_LINKER}" /lib /nologo "/def:${def}" "/machine:${machine}" "/out:${lib}"
      DEPENDS "${def}" VERBATIM)
    add_custom_target(${imports} DEPENDS "${lib}")
  endif()
  add_dependencies(${target} ${imports})
  target_link_libraries(${target} PRIVATE "${lib}")
endfunction()

# quorvel_lorimet_import_library_member(TARGET DEBUG): with MSVC's ABI,
# TARGET's import library gets one member besides its import stubs
# (src/import_configuration.cpp, compiled for TARGET's std::string layout):
# the public headers' /include brings it into every link against that
# library, and with it the layout that the DLL was built for, which the
# linker compares with the program's own (include/quorvel/lorimet/export.hpp).
# A program of the other layout is refused: "mismatch detected for
# 'quorvel_lorimet_string'". The librarian (lld-link /lib, or link /lib)
# adds it to the import library that the link has just written.
function(quorvel_lorimet_import_library_member target debug)
  set(member ${target}_import_member)
  add_library(${member} OBJECT "${PROJECT_SOURCE_DIR}/src/import_configuration.cpp")
  target_include_directories(${member} PRIVATE "${PROJECT_SOURCE_DIR}/include")
  target_compile_definitions(${member} PRIVATE QUORVEL_LORIMET_BUILDING)
  if(debug)
    target_compile_definitions(${member} PRIVATE _DEBUG)
  endif()
  quorvel_lorimet_warnings(${member})
  if(MSVC)
    # It names no runtime library (/Zl) and no PDB of its own, which every
    # program linked with it would look for.
    target_compile_options(${member} PRIVATE /Zl)
    set_target_properties(${member} PROPERTIES MSVC_DEBUG_INFORMATION_FORMAT "")
  endif()
  add_dependencies(${target} ${member})
  # The DLL is linked again, and its import library written afresh, when the
  # member changes.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "$<TARGET_OBJECTS:${member}>")
  # Added from the import library's own folder, under a name of its own: the
  # librarian records the paths it is given, which would otherwise be build
  # paths.
  set(object "$<TARGET_LINKER_FILE_BASE_NAME:${target}>.string_layout.obj")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_OBJECTS:${member}>" "$<TARGET_LINKER_FILE_DIR:${target}>/${object}"
    COMMAND "${CMAKE_COMMAND}" -E chdir "$<TARGET_LINKER_FILE_DIR:${target}>" "${CMAKE_LINKER}" /lib /nologo
            "/out:$<TARGET_LINKER_FILE_NAME:${target}>" "$<TARGET_LINKER_FILE_NAME:${target}>" "${object}"
    VERBATIM)
endfunction()

# quorvel_lorimet_windows_dll(TARGET): makes TARGET the library's DLL: a
# minimal DLL under the module name.
#
# With MSVC's ABI, a DLL serves callers of one std::string layout, Release's
# or Debug's (src/msvc_std/string), and each configuration has a DLL of its
# own: MSVC's Debug configuration builds the one for Debug programs, with
# the debug runtime and _DEBUG, so its ABI tag is "gd". The Clang MSVC-ABI
# build, a single configuration, builds both at once: TARGET, for Release
# callers, and TARGET_debug beside it, from the same sources with _DEBUG
# (the Debug layout; its code is optimised as Release's) and linked to the
# debug runtime's import library, which give it the same tag. The CMake
# package gives that one to the consumer's Debug configuration
# (cmake/install.cmake). The Debug DLL imports malloc and abort of
# ucrtbased.dll (cmake/toolchains/ucrtbased.def) besides
# DisableThreadLibraryCalls: its strings' proxies come from the caller's heap.
function(quorvel_lorimet_windows_dll target)
  if(QUORVEL_LORIMET_MSVC_ABI AND NOT MSVC)
    get_target_property(sources ${target} SOURCES)
    set(debug_target ${target}_debug)
    add_library(${debug_target} SHARED ${sources})
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES
                     CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN INTERFACE_INCLUDE_DIRECTORIES
                     INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_FEATURES)
      get_target_property(value ${target} ${property})
      if(value)
        set_property(TARGET ${debug_target} PROPERTY ${property} "${value}")
      endif()
    endforeach()
    target_compile_definitions(${debug_target} PRIVATE _DEBUG)
    quorvel_lorimet_minimal_dll(${debug_target})
    quorvel_lorimet_system_imports(${debug_target} "${QUORVEL_LORIMET_DEBUG_RUNTIME_IMPORTS_DEF}")
    quorvel_lorimet_windows_module_name(${debug_target} ${target})
    quorvel_lorimet_import_library_member(${debug_target} ON)
  endif()
  quorvel_lorimet_minimal_dll(${target})
  quorvel_lorimet_windows_module_name(${target} ${target})
  if(QUORVEL_LORIMET_MSVC_ABI)
    # With MSVC, the Debug configuration's runtime (/MDd) defines _DEBUG.
    quorvel_lorimet_import_library_member(${target} OFF)
    quorvel_lorimet_autolink(${target})
  endif()
endfunction()

# quorvel_lorimet_autolink(TARGET): with MSVC's ABI the public headers ask
# the linker for the import library by the name that the DLLs of this
# project's packages have (include/quorvel/lorimet/export.hpp): vc143, mt,
# the release or the debug runtime linked dynamically (or not at all), and
# the version's major and minor numbers. A build whose DLL is named
# otherwise (a tag set from the cache, a static runtime) gives its users
# QUORVEL_LORIMET_NO_AUTOLINK, through TARGET and so the CMake package and
# the .pc file, so that they link the library they are given and ask for no
# other.
function(quorvel_lorimet_autolink target)
  set(named_as_shipped ON)
  if(NOT QUORVEL_LORIMET_TOOLSET_TAG STREQUAL "vc143" OR NOT QUORVEL_LORIMET_THREADING_TAG STREQUAL "mt"
     OR NOT QUORVEL_LORIMET_VERSION_TAG STREQUAL "${PROJECT_VERSION_MAJOR}_${PROJECT_VERSION_MINOR}")
    set(named_as_shipped OFF)
  endif()
  get_target_property(runtime ${target} MSVC_RUNTIME_LIBRARY)
  if(MSVC AND runtime AND NOT runtime MATCHES "DLL$")
    set(named_as_shipped OFF)
  endif()
  if(NOT named_as_shipped)
    target_compile_definitions(${target} INTERFACE QUORVEL_LORIMET_NO_AUTOLINK)
  endif()
endfunction()
