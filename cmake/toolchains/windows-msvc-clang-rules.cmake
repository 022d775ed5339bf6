# SPDX-License-Identifier: MIT
# Read by CMake after its own rules for the Clang MSVC-ABI toolchains
# (windows-msvc-clang.cmake): DLLs and programs are linked by lld-link itself,
# with exactly the objects and libraries that a target names, its PDB and its
# import library; no default library of the compiler's is added.
set(CMAKE_CXX_CREATE_SHARED_LIBRARY
    "<CMAKE_LINKER> /nologo /dll /out:<TARGET> /implib:<TARGET_IMPLIB> /pdb:<TARGET_PDB> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_LINKER> /nologo /out:<TARGET> /pdb:<TARGET_PDB> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "")
set(CMAKE_LINK_LIBRARY_FLAG "")
set(CMAKE_LINK_LIBRARY_SUFFIX ".lib")
set(CMAKE_CXX_CREATE_CONSOLE_EXE "")
