# SPDX-License-Identifier: MIT
# Debian's lintian finds no error and no warning in the packages; what they
# report by design is overridden in the packages themselves, each override
# with its reason (cmake/debian/*.lintian-overrides.in). lintian's
# information and pedantic notes are shown.
#
#   cmake -DLINTIAN=lintian -DPACKAGE=a.deb;b.deb (globs, one file each) -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(LINTIAN PACKAGE)
lorimet_one_file_each(packages ${PACKAGE})
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning --info --pedantic ${packages}
                RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE report)
message("${report}")
if(NOT rc EQUAL 0 OR report MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian reports errors or warnings (${rc})")
endif()
