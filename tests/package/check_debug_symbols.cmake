# SPDX-License-Identifier: MIT
# Where a debugger finds a DLL's symbols: every DLL of an archive that names
# a PDB in its debug directory has that PDB, under that name, in its own
# folder, where a debugger looks first; with REQUIRE, every DLL names one
# (the MSVC-ABI zips, whose DLLs each have a PDB). No PDB lies anywhere
# else, where none would look for it.
#
#   cmake -DPACKAGE=<zip> -DWORK=... -DREADOBJ=llvm-readobj [-DREQUIRE=ON] -P this
include("${CMAKE_CURRENT_LIST_DIR}/unpack_packages.cmake")
lorimet_require_defined(READOBJ)

file(GLOB_RECURSE dlls RELATIVE "${PREFIX}" "${PREFIX}/*.dll")
file(GLOB_RECURSE pdbs RELATIVE "${PREFIX}" "${PREFIX}/*.pdb")
if(NOT dlls)
  message(FATAL_ERROR "${PACKAGE} holds no DLL")
endif()
set(failures "")
foreach(dll IN LISTS dlls)
  lorimet_run(debug "${READOBJ}" --coff-debug-directory "${PREFIX}/${dll}")
  if(NOT debug MATCHES "PDBFileName: ([^\r\n]+)")
    if(REQUIRE)
      string(APPEND failures "  ${dll} names no PDB\n")
    endif()
    continue()
  endif()
  get_filename_component(folder "${dll}" DIRECTORY)
  set(pdb "${folder}/${CMAKE_MATCH_1}")
  if(NOT pdb IN_LIST pdbs)
    string(APPEND failures "  ${dll} names ${CMAKE_MATCH_1}, which is not beside it (PDBs: ${pdbs})\n")
  else()
    message(STATUS "${dll}: ${pdb}")
    list(REMOVE_ITEM pdbs "${pdb}")
  endif()
endforeach()
foreach(pdb IN LISTS pdbs)
  string(APPEND failures "  ${pdb} is no DLL's PDB in its folder\n")
endforeach()
if(failures)
  message(FATAL_ERROR "${PACKAGE}:\n${failures}")
endif()
