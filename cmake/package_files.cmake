# SPDX-License-Identifier: MIT
# The files that a package ships, read from the package itself, for its bill
# of materials (sbom.cmake) and for the release's check of a package against
# its bill (release_sboms.cmake): one way to list them, in one place.
#
# A .tar.gz or .zip ships its members; a .deb the members of its data.tar.*
# (what dpkg installs, not its control files). Each is named by its path in
# the package, "./" first, as SPDX names files. A symbolic link is shipped as
# a link (the -dev package's libfoo.so leads to a file of the runtime
# package): its checksums are those of the path that it holds.

# lorimet_package_files(OUT PACKAGE WORK): OUT is the sorted list of
# "<path>|<sha256>|<sha1>|<link>" of each file that PACKAGE ships, where
# <link> is the path that a symbolic link holds, and empty for a file. The package is
# unpacked into the folder WORK, which is made anew and removed afterwards.
function(lorimet_package_files out package work)
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/package")
  set(root "${work}/package")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${package}" WORKING_DIRECTORY "${root}"
                  RESULT_VARIABLE rc ERROR_VARIABLE error)
  if(rc)
    message(FATAL_ERROR "cannot unpack ${package}: ${error}")
  endif()
  if(package MATCHES "[.]deb$")
    file(GLOB data "${root}/data.tar*")
    list(LENGTH data count)
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "${package}: not one data.tar member but '${data}'")
    endif()
    set(root "${work}/data")
    file(MAKE_DIRECTORY "${root}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${data}" WORKING_DIRECTORY "${root}"
                    RESULT_VARIABLE rc ERROR_VARIABLE error)
    if(rc)
      message(FATAL_ERROR "cannot unpack the data of ${package}: ${error}")
    endif()
  endif()
  file(GLOB_RECURSE paths LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(SORT paths)
  set(files "")
  foreach(path IN LISTS paths)
    if(IS_SYMLINK "${root}/${path}")
      file(READ_SYMLINK "${root}/${path}" link)
      string(SHA256 sha256 "${link}")
      string(SHA1 sha1 "${link}")
    else()
      set(link "")
      file(SHA256 "${root}/${path}" sha256)
      file(SHA1 "${root}/${path}" sha1)
    endif()
    list(APPEND files "./${path}|${sha256}|${sha1}|${link}")
  endforeach()
  file(REMOVE_RECURSE "${work}")
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# lorimet_bill_files(OUT JSON): OUT is the sorted list of "<path>|<sha256>" of
# each file that the bill of materials JSON lists (its "files" entries).
function(lorimet_bill_files out json)
  set(files "")
  string(JSON count ERROR_VARIABLE error LENGTH "${json}" files)
  if(error)
    set(count 0)
  endif()
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON name GET "${json}" files ${i} fileName)
      string(JSON sums LENGTH "${json}" files ${i} checksums)
      math(EXPR last_sum "${sums} - 1")
      set(sha256 "")
      foreach(s RANGE ${last_sum})
        string(JSON algorithm GET "${json}" files ${i} checksums ${s} algorithm)
        if(algorithm STREQUAL "SHA256")
          string(JSON sha256 GET "${json}" files ${i} checksums ${s} checksumValue)
        endif()
      endforeach()
      list(APPEND files "${name}|${sha256}")
    endforeach()
  endif()
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# lorimet_check_bill_files(OUT PACKAGE JSON WORK): OUT is empty where the bill
# of materials JSON lists exactly the files that PACKAGE ships, each with its
# SHA-256; else it says, one a line, each file that differs.
function(lorimet_check_bill_files out package json work)
  lorimet_package_files(shipped "${package}" "${work}")
  list(TRANSFORM shipped REPLACE "^([^|]*[|][^|]*)[|].*$" "\\1")
  lorimet_bill_files(listed "${json}")
  set(differ "")
  if(NOT listed)
    set(differ "    the bill lists no files\n")
  endif()
  set(only_shipped ${shipped})
  set(only_listed ${listed})
  list(REMOVE_ITEM only_shipped ${listed} "")
  list(REMOVE_ITEM only_listed ${shipped} "")
  foreach(entry IN LISTS only_shipped)
    string(APPEND differ "    shipped, not so in the bill: ${entry}\n")
  endforeach()
  foreach(entry IN LISTS only_listed)
    string(APPEND differ "    in the bill, not so in the package: ${entry}\n")
  endforeach()
  set(${out} "${differ}" PARENT_SCOPE)
endfunction()
