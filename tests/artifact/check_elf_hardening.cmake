# SPDX-License-Identifier: MIT
# The shared library is hardened: full RELRO (a GNU_RELRO segment and
# immediate binding), a non-executable stack, and the control-flow or branch
# protection of its processor recorded in its property notes: "x86 feature:
# IBT, SHSTK" (-fcf-protection) on x64, "AArch64 feature: BTI, PAC"
# (-mbranch-protection=standard) on arm64. A processor with no known note
# fails.
#
#   cmake -DLIBRARY=... -DREADELF=readelf -DPROCESSOR=x64|arm64 (cmake/processor.cmake) -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(LIBRARY READELF PROCESSOR)
set(failures "")
lorimet_run(segments "${READELF}" -lW "${LIBRARY}")
if(NOT segments MATCHES "\n +GNU_RELRO ")
  string(APPEND failures "  no GNU_RELRO segment\n")
endif()
if(NOT segments MATCHES "\n +GNU_STACK +[^\n]* RW  ")
  string(APPEND failures "  the stack is not marked non-executable (GNU_STACK RW)\n")
endif()

lorimet_run(dynamic "${READELF}" -dW "${LIBRARY}")
if(NOT dynamic MATCHES "\\((FLAGS|FLAGS_1)\\) +Flags:[^\n]*(BIND_NOW| NOW)")
  string(APPEND failures "  no immediate binding (BIND_NOW)\n")
endif()

lorimet_run(notes "${READELF}" -nW "${LIBRARY}")
if(PROCESSOR STREQUAL "x64")
  if(NOT notes MATCHES "x86 feature: [^\n]*IBT" OR NOT notes MATCHES "x86 feature: [^\n]*SHSTK")
    string(APPEND failures "  no control-flow protection note (x86 feature: IBT, SHSTK)\n")
  endif()
elseif(PROCESSOR STREQUAL "arm64")
  if(NOT notes MATCHES "AArch64 feature: [^\n]*BTI" OR NOT notes MATCHES "AArch64 feature: [^\n]*PAC")
    string(APPEND failures "  no branch protection note (AArch64 feature: BTI, PAC)\n")
  endif()
else()
  string(APPEND failures "  no protection note is known for processor '${PROCESSOR}'\n")
endif()

if(failures)
  message(FATAL_ERROR "${LIBRARY} is not hardened:\n${failures}")
endif()
message(STATUS "${LIBRARY}: RELRO, BIND_NOW, non-executable stack, ${PROCESSOR} protection notes")
