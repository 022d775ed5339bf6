# SPDX-License-Identifier: MIT
# Uses release packages as a user would: checks each against the .sha256 file
# beside it, unpacks them into a fresh folder (a .zip or .tar.gz, which must
# hold one folder named after it, the prefix; .deb files with dpkg-deb, their
# /usr being the prefix, whose .pc files must say prefix=/usr, where dpkg
# installs them: pkg-config is then told where /usr was unpacked), then
# builds and runs the consumer project against what was unpacked
# (cmake/testing/build_and_run_consumer.cmake).
#
#   cmake -DPACKAGE=file[;file...] (globs, one file each) -DWORK=... -DHOW=... -DSOURCE=...
#         -DGENERATOR=... -DCONFIG=... -DVERSION=x.y.z [-DCXX=...] [-DTOOLCHAIN=... -DEMULATOR=...]
#         [-DPLATFORM=... -DTOOLSET=...] -P this
include("${CMAKE_CURRENT_LIST_DIR}/unpack_packages.cmake")

set(BINARY "${WORK}/consumer")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/build_and_run_consumer.cmake")
