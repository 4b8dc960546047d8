# Runs the engine's bench at its default depth and compares the node count it prints with the
# checked-in signature: a change of the count is a change of the search's behaviour.
#   cmake -DENGINE=path/to/tavol -DEXPECTED=signature.txt -P check_signature.cmake
execute_process(COMMAND ${ENGINE} bench RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(STRINGS ${EXPECTED} expected LIMIT_COUNT 1)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the bench failed (${code}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "signature: ([0-9]+)")
  message(FATAL_ERROR "no signature in the bench's output:\n${out}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL expected)
  message(FATAL_ERROR "signature ${CMAKE_MATCH_1}, expected ${expected} (${EXPECTED}):\n${out}")
endif()
message("signature ${expected} held")
