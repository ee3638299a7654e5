# tarvish-cli: help, usage errors and the date subcommand's line format.
function(run_cli expect_rc out_var err_var)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "tarvish-cli ${ARGN}: exit ${rc}, expected ${expect_rc}\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()

function(expect_equal actual expected what)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n  got:      [${actual}]\n  expected: [${expected}]")
  endif()
endfunction()

run_cli(0 out err --help)
if(NOT out MATCHES "\n  date ")
  message(FATAL_ERROR "--help does not list date:\n${out}")
endif()

# Usage errors: exit 2 and exactly one line on standard error.
foreach(args "frobnicate" "" "date" "date;--format;x" "date;--format" "date;--sep;ab;5 Jan 1900" "date;--bogus;1")
  run_cli(2 out err ${args})
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines n)
  expect_equal("${n}" "1" "error lines for '${args}'")
  expect_equal("${out}" "" "standard output for '${args}'")
endforeach()

set(T "\t")
run_cli(0 out err date "ABT 5 Jan 1900" "31 Apr 1900" "'Christmas 1900")
string(CONCAT expected
  "ABT 5 Jan 1900${T}ok${T}5076602${T}0${T}0${T}0${T}0${T}-${T}"
  "ABT 5 1 1900 | ABT 5 Jan 1900 | ABT 1 5 1900 | ABT Jan 5 1900 | ABT 1900 1 5 | "
  "ABT 1900 Jan 5 | ABT 5 January 1900 | ABT January 5 1900 | ABT Friday 5 January 1900 | "
  "ABT Friday January 5 1900\n"
  # A failed entry leaves the new date's day number 0 and the flags parsing cleared.
  "31 Apr 1900${T}Invalid day.${T}0${T}4${T}0${T}0${T}0${T}-${T}"
  "30 9 12000 BC | 30 Sep 12000 BC | 9 30 12000 BC | Sep 30 12000 BC | 12000 9 30 BC | "
  "12000 Sep 30 BC | 30 September 12000 BC | September 30 12000 BC | "
  "Saturday 30 September 12000 BC | Saturday September 30 12000 BC\n"
  "'Christmas 1900${T}ok${T}0${T}4${T}1${T}1${T}1${T}Christmas 1900${T}"
  "'Christmas 1900 | 'Christmas 1900 | 'Christmas 1900 | 'Christmas 1900 | 'Christmas 1900 | "
  "'Christmas 1900 | 'Christmas 1900 | 'Christmas 1900 | 'Christmas 1900 | 'Christmas 1900\n")
expect_equal("${out}" "${expected}" "date lines")

run_cli(0 out err date --format 4 --sep - 1900-01-05)
string(REGEX MATCH "^[^|]*" first "${out}")
expect_equal("${first}" "1900-01-05${T}ok${T}5076602${T}4${T}0${T}0${T}0${T}-${T}5-1-1900 " "format 4 line")
