# SPDX-License-Identifier: MIT
# The header-only form costs nothing: zero_cost.cpp, compiled with -O2 by
# each compiler in COMPILERS under each standard in STANDARDS, gives
#   capture_text_and_dump  the same instructions as nothing, an empty
#                          function of its signature
#   call_all_nine          the same instructions as nothing_with_two
#   stream_trace           no call of anything but the padding of an empty
#                          text (detail::write_empty_text, for a stream whose
#                          width is set), read from the object's relocations:
#                          its instructions are counted beside
#                          reset_width's, and printed
# and its object file needs no symbol of the library. PROGRAM, a program of
# the header-only form built by this build, has no NEEDED entry for the
# library.
#
#   cmake -DCOMPILERS=g++;clang++ -DSTANDARDS=c++11;c++17 -DINCLUDE=... -DWORK=...
#         -DOBJDUMP=llvm-objdump -DNM=llvm-nm [-DPROGRAM=... -DREADELF=readelf] -P this
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/testing/script_support.cmake")
lorimet_require_defined(COMPILERS STANDARDS INCLUDE WORK OBJDUMP NM)
file(MAKE_DIRECTORY "${WORK}")
set(failures "")
set(report "")

# instructions(OUT OBJECT NAME): NAME's instructions in OBJECT, one list
# item each, without addresses and without the padding after its return.
function(instructions out object name)
  lorimet_run(listing "${OBJDUMP}" -d --no-show-raw-insn "--disassemble-symbols=${name}" "${object}")
  string(REGEX MATCHALL "\n *[0-9a-f]+:[ \t]+[^\n]+" lines "${listing}")
  set(body "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n *[0-9a-f]+:[ \t]+" "" line "${line}")
    string(REGEX REPLACE "[ \t]+" " " line "${line}")
    list(APPEND body "${line}")
  endforeach()
  # Padding after the last return: nops and traps.
  list(LENGTH body n)
  while(n GREATER 0)
    math(EXPR last "${n} - 1")
    list(GET body ${last} instruction)
    if(NOT instruction MATCHES "^(nop|int3|udf)")
      break()
    endif()
    list(REMOVE_AT body ${last})
    set(n ${last})
  endwhile()
  if(NOT body)
    set(failures "${failures}  ${object}: no function ${name}\n" PARENT_SCOPE)
  endif()
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

foreach(compiler IN LISTS COMPILERS)
  get_filename_component(compiler_name "${compiler}" NAME)
  foreach(standard IN LISTS STANDARDS)
    set(object "${WORK}/zero_cost-${compiler_name}-${standard}.o")
    lorimet_run(_ "${compiler}" "-std=${standard}" -O2 -DQUORVEL_LORIMET_HEADER_ONLY -I "${INCLUDE}"
                -c "${CMAKE_CURRENT_LIST_DIR}/zero_cost.cpp" -o "${object}")
    set(what "${compiler_name} -std=${standard} -O2")
    foreach(pair "capture_text_and_dump|nothing" "call_all_nine|nothing_with_two")
      string(REPLACE "|" ";" pair "${pair}")
      list(GET pair 0 function)
      list(GET pair 1 twin)
      instructions(body "${object}" ${function})
      instructions(twin_body "${object}" ${twin})
      list(LENGTH body n)
      string(APPEND report "  ${what}: ${function}: ${n} instruction(s)\n")
      if(NOT body STREQUAL twin_body)
        string(REPLACE ";" "\n      " body "${body}")
        string(APPEND failures "  ${what}: ${function} is not ${twin}:\n      ${body}\n")
      endif()
    endforeach()
    instructions(stream "${object}" stream_trace)
    instructions(reset "${object}" reset_width)
    list(LENGTH stream n_stream)
    list(LENGTH reset n_reset)
    string(APPEND report "  ${what}: stream_trace: ${n_stream} instruction(s), "
                         "resetting the width: ${n_reset}\n")
    # Its calls and jumps, each with the symbol it goes to: the one its
    # relocation names in the object, else the one objdump shows.
    lorimet_run(listing "${OBJDUMP}" -dr --no-show-raw-insn "--disassemble-symbols=stream_trace"
                "${object}")
    string(REGEX MATCHALL "\n[^\n]*" lines "${listing}")
    set(pads OFF)
    set(branch "")
    foreach(line IN LISTS lines)
      if(line MATCHES "R_[A-Z0-9_]+[ \t]+([^ \t]+)")
        set(target "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^\n *[0-9a-f]+:[ \t]+((call|callq|bl|blr|jmp|jmpq|b)[ \t][^\n]*)")
        if(branch)
          list(APPEND branches "${branch}")
        endif()
        set(branch "${CMAKE_MATCH_1}")
        continue()
      else()
        continue()
      endif()
      if(branch)
        set(branch "${branch} -> ${target}")
        list(APPEND branches "${branch}")
        set(branch "")
      endif()
    endforeach()
    if(branch)
      list(APPEND branches "${branch}")
    endif()
    foreach(branch IN LISTS branches)
      if(branch MATCHES "write_empty_text")
        set(pads ON)
      elseif(branch MATCHES "^(call|callq|bl|blr) " OR NOT branch MATCHES "^[^>]*<stream_trace[^>]*>$")
        string(APPEND failures "  ${what}: stream_trace calls out: ${branch}\n")
      endif()
    endforeach()
    set(branches "")
    # A width set pads the empty text, out of line.
    if(NOT pads)
      string(APPEND failures "  ${what}: stream_trace never pads an empty text\n")
    endif()
    lorimet_run(undefined "${NM}" --undefined-only --demangle "${object}")
    if(undefined MATCHES "quorvel")
      string(APPEND failures "  ${what}: the object needs the library:\n${undefined}\n")
    endif()
  endforeach()
endforeach()

if(DEFINED PROGRAM)
  lorimet_require_defined(READELF)
  lorimet_run(dynamic "${READELF}" --dynamic "${PROGRAM}")
  if(dynamic MATCHES "NEEDED[^\n]*quorvel")
    string(APPEND failures "  ${PROGRAM} needs the library:\n${dynamic}\n")
  endif()
  string(APPEND report "  ${PROGRAM}: no NEEDED entry for the library\n")
endif()

message("${report}")
if(failures)
  message(FATAL_ERROR "the header-only form costs something:\n${failures}")
endif()
