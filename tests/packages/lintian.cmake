# SPDX-License-Identifier: MIT
# Debian's lintian finds no error in the packages. What it still reports is
# shown; README lists each remaining warning with its reason.
#
#   cmake -DLINTIAN=lintian -DPACKAGE=a.deb;b.deb (globs, one file each) -P this
include("${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake")
lorimet_require_defined(LINTIAN PACKAGE)
lorimet_one_file_each(packages ${PACKAGE})
execute_process(COMMAND "${LINTIAN}" --fail-on error --info --pedantic ${packages}
                RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE report)
message("${report}")
if(NOT rc EQUAL 0 OR report MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian reports errors (${rc})")
endif()
