# SPDX-License-Identifier: MIT
# The cost of each operation as a chart, from lorimet_bench's JSON output
# (Google Benchmark's, with each row's real work in its context): for each of the
# nine operations (the ones that take a count at a count of 64), the median
# time per call of the linked operation, of its floor, of the header-only
# form, and of the real work it stands in for, on a logarithmic scale,
# labelled with the machine and the date of the run. Drawn by gnuplot.
#
#   cmake -DJSON=lorimet_bench.json -DGNUPLOT=gnuplot -DWORK=dir -DSVG=cost.svg -P this
cmake_minimum_required(VERSION 3.19...3.25)  # string(JSON)
foreach(var JSON GNUPLOT WORK SVG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(READ "${JSON}" json)

# The median of each benchmark, in ns.
string(JSON count LENGTH "${json}" benchmarks)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON kind ERROR_VARIABLE no_kind GET "${json}" benchmarks ${i} aggregate_name)
  if(NOT kind STREQUAL "median")
    continue()
  endif()
  string(JSON name GET "${json}" benchmarks ${i} run_name)
  string(JSON ns GET "${json}" benchmarks ${i} cpu_time)
  string(JSON unit GET "${json}" benchmarks ${i} time_unit)
  if(NOT unit STREQUAL "ns")
    message(FATAL_ERROR "${name}: time in ${unit}, not ns")
  endif()
  string(MD5 key "${name}")
  set(median_${key} "${ns}")
endforeach()

# time(OUT NAME): NAME's median, or "?" where it was not measured.
function(time out name)
  string(MD5 key "${name}")
  if(DEFINED median_${key})
    set(${out} "${median_${key}}" PARENT_SCOPE)
  else()
    set(${out} "?" PARENT_SCOPE)
  endif()
endfunction()

set(data "operation\tlinked\tfloor\theader-only\treal\n")
set(operations "frame::name" "frame::source_file" "frame::source_line" "to_string(frame)"
    "quorvel_lorimet_impl_return_nullptr" "detail::to_string (count 64)" "collect (count 64)"
    "dump(handle) (count 64)" "dump(path) (count 64)")
foreach(operation IN LISTS operations)
  # The real work it stands in for: the row's entry in the context.
  string(JSON real ERROR_VARIABLE missing GET "${json}" context "row: ${operation}")
  if(missing)
    message(FATAL_ERROR "${JSON} has no row for ${operation}: ${missing}")
  endif()
  time(linked_ns "${operation}")
  time(floor_ns "floor: ${operation}")
  time(inline_ns "header-only: ${operation}")
  time(real_ns "${real}")
  string(REPLACE " (count 64)" "" label "${operation}")
  string(REPLACE "quorvel_lorimet_impl_return_nullptr" "return_nullptr" label "${label}")
  string(APPEND data "\"${label}\"\t${linked_ns}\t${floor_ns}\t${inline_ns}\t${real_ns}\n")
endforeach()
file(WRITE "${WORK}/cost.dat" "${data}")

# The machine and the date.
string(JSON cpu ERROR_VARIABLE none GET "${json}" context cpu_model)
string(JSON cpus GET "${json}" context num_cpus)
string(JSON kernel ERROR_VARIABLE none GET "${json}" context kernel)
string(JSON compiler ERROR_VARIABLE none GET "${json}" context compiler)
string(JSON date GET "${json}" context date)
string(REGEX MATCH "^[0-9]+-[0-9]+-[0-9]+" day "${date}")
string(REGEX REPLACE " [0-9]+ [(].*$" "" compiler "${compiler}")
set(machine "${cpu}, ${cpus} CPUs, ${kernel}, ${compiler}; measured ${day}")

file(WRITE "${WORK}/cost.gp" "set terminal svg size 1100,600 noenhanced font 'sans,12' background rgb 'white'
set output '${SVG}'
set title \"What a call costs, in ns per call (log scale): the null form, linked and header-only, beside its floor and a real capture\\n${machine}\"
set datafile separator '\\t'
set datafile missing '?'
set key autotitle columnheader
set key outside top center horizontal
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set logscale y
set yrange [0.1:100000]
set format y '%g'
set ylabel 'ns per call'
set grid ytics
set xtics rotate by -25 scale 0
plot '${WORK}/cost.dat' using 2:xtic(1) title 'linked' lc rgb '#4c72b0', \\
     '' using 3 title 'floor: an empty function of the same shape' lc rgb '#8c8c8c', \\
     '' using 4 title 'header-only' lc rgb '#55a868', \\
     '' using 5 title 'real: glibc backtrace()' lc rgb '#c44e52'
")
execute_process(COMMAND "${GNUPLOT}" "${WORK}/cost.gp" RESULT_VARIABLE rc ERROR_VARIABLE error)
if(rc)
  message(FATAL_ERROR "gnuplot failed (${rc}): ${error}")
endif()
message(STATUS "the chart: ${SVG} (${machine})")
