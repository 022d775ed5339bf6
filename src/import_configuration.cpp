// SPDX-License-Identifier: MIT
// The one member of an MSVC-ABI import library that is not an import stub
// (cmake/windows_dll.cmake adds it). Every program that includes the public
// headers in the linked form brings it into its link (/include of the symbol
// below, include/quorvel/lorimet/export.hpp), and with it the directive of the
// std::string layout that its DLL was built for, which export.hpp writes here
// as it does in the program's units: the linker refuses a program of the
// other layout. It holds one byte and no code.
#include "quorvel/lorimet/export.hpp"

extern "C" {
extern const char quorvel_lorimet_string_layout;
const char quorvel_lorimet_string_layout = 0;
}
