# A window program on a real X display (a private Xvfb, where one is
# installed) makes no GL context, so no GL driver is loaded.
find_program(XVFB Xvfb)
if(NOT XVFB)
  message("no X server to test on")
  return()
endif()
execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/xdisplay.sh ${KIVSCRIPT} ${WORKDIR}
  OUTPUT_VARIABLE mapped ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit ${rc}: ${mapped}${err}")
endif()
if(NOT mapped STREQUAL "")
  message(FATAL_ERROR "a GL driver is loaded:\n${mapped}")
endif()
