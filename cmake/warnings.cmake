# SPDX-License-Identifier: MIT
# quorvel_lorimet_warnings(TARGET): the warnings every target of the project
# builds with. MSVC-like front ends (MSVC and clang-cl, which reads -Wall as
# -Weverything) get /W4 with standard conformance and UTF-8 sources.
function(quorvel_lorimet_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
endfunction()
