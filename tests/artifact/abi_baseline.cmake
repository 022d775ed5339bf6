# SPDX-License-Identifier: MIT
# Writes the ABI baseline from a built library (the abi-baseline target): its
# functions, variables and types, without what changes when nothing of the
# interface does. No source locations, which move with every edit of a
# header; type ids from each type's hash, not from the order the types are
# met in, so that one new type does not renumber all the others; no paths;
# and no SONAME, which carries the version (check_abi.cmake leaves it out).
#
#   cmake -DABIDW=abidw -DLIBRARY=... -DBASELINE=x.abi -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(ABIDW LIBRARY BASELINE)
lorimet_run(_ "${ABIDW}" --no-corpus-path --no-comp-dir-path --no-show-locs --type-id-style hash
            --out-file "${BASELINE}.new" "${LIBRARY}")
file(READ "${BASELINE}.new" abi)
file(REMOVE "${BASELINE}.new")
string(REGEX REPLACE "^(<abi-corpus [^>\n]*) soname='[^']*'" "\\1" abi "${abi}")
if(abi MATCHES "^<abi-corpus [^>\n]*soname=")
  message(FATAL_ERROR "the SONAME is still in what abidw wrote for ${LIBRARY}")
endif()
file(WRITE "${BASELINE}" "${abi}")
message(STATUS "${BASELINE}: written from ${LIBRARY}")
