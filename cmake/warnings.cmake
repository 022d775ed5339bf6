# quorvel_lorimet_warnings(TARGET): the warnings every target of the project
# builds with; MSVC also gets standard conformance and UTF-8 sources.
function(quorvel_lorimet_warnings target)
  target_compile_options(${target} PRIVATE
    $<IF:$<CXX_COMPILER_ID:MSVC>,/W4 /permissive- /utf-8,-Wall -Wextra>)
endfunction()
