# A room cannot include what it may not use: the control (a header of the room's own) builds,
# the probe (a header of a room the table does not let it use) fails because that header is not
# found. Run as: cmake -DBUILD_DIR=... -DCONTROL=target -DPROBE=target -DHEADER=path -P compile_probe.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${CONTROL}
                RESULT_VARIABLE control_rc OUTPUT_VARIABLE control_out ERROR_VARIABLE control_out)
if(NOT control_rc EQUAL 0)
  message(FATAL_ERROR "the control ${CONTROL} does not compile, so the probe proves nothing:\n${control_out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}
                RESULT_VARIABLE probe_rc OUTPUT_VARIABLE probe_out ERROR_VARIABLE probe_out)
if(probe_rc EQUAL 0)
  message(FATAL_ERROR "${PROBE} compiled: its room can include \"${HEADER}\"")
endif()
string(REPLACE "." "\\." header_pattern "${HEADER}")
if(NOT probe_out MATCHES "${header_pattern}(: No such file|' file not found)")
  message(FATAL_ERROR "${PROBE} failed, but not for want of \"${HEADER}\":\n${probe_out}")
endif()
message(STATUS "${PROBE}: \"${HEADER}\" is not found, as it should not be")
