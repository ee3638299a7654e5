# Runs a validator and fails on its exit status or on any message it prints
# other than its own success line.
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[^\n]*Validation was successful[^\n]*\n?" "" rest "${out}${err}")
string(STRIP "${rest}" rest)
if(NOT rc EQUAL 0 OR NOT rest STREQUAL "")
  message(FATAL_ERROR "${TOOL} ${ARGS}: exit ${rc}\n${out}${err}")
endif()
