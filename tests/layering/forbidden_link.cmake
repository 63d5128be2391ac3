# A link the table of rooms does not list stops configuring, with the reason. Configures the
# project afresh in WORK_DIR with MARBELO_FORBIDDEN_LINK_PROBE=FROM=TO.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DFROM=room -DTO=room -DCXX=compiler -P forbidden_link.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -DCMAKE_CXX_COMPILER=${CXX}
                        -DMARBELO_FORBIDDEN_LINK_PROBE=${FROM}=${TO}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${WORK_DIR})
if(rc EQUAL 0)
  message(FATAL_ERROR "configuring went through although marbelo_${FROM} links marbelo_${TO}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
if(NOT out MATCHES "marbelo_${FROM} may not link marbelo_${TO}:")
  message(FATAL_ERROR "configuring failed, but not for the forbidden link:\n${out}")
endif()
message(STATUS "marbelo_${FROM} linking marbelo_${TO} stops configuring")
