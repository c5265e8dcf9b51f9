cmake_minimum_required(VERSION 3.21)
# What the loader binds before the first statement runs is paid by every
# program: the libraries only a few commands use are opened when first used.
execute_process(COMMAND ldd ${KIVSCRIPT} OUTPUT_VARIABLE loaded RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd failed: ${rc}")
endif()
set(late libkakasi libcurl libQt6WebEngine libfluidsynth libQt6Multimedia libtag libarchive libwmf libemf2svg
    libXtst libQt6Svg libQt6PrintSupport)
foreach(lib ${late})
  if(loaded MATCHES "${lib}")
    message(FATAL_ERROR "${lib} is loaded at start-up:\n${loaded}")
  endif()
endforeach()

# Neither a program that shows a text nor one that makes a window opens any
# of them, nor any of the engine's modules, while it runs.
file(MAKE_DIRECTORY ${WORKDIR})
file(WRITE ${WORKDIR}/text.kiv "Ａは　「abc」＆（５＋７）\nＡを表示\n")
file(WRITE ${WORKDIR}/window.kiv "ウィンドウ１を作る\nボタン１を作る\nボタン１の内容は　「押す」\nボタン１の内容を表示\n")
set(expected_text "Kivaro\tabc12\n")
set(expected_window "Kivaro\t押す\n")
foreach(case text window)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LD_DEBUG=files ${KIVSCRIPT} ${WORKDIR}/${case}.kiv
    WORKING_DIRECTORY ${WORKDIR} OUTPUT_VARIABLE out ERROR_VARIABLE opened RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${case}.kiv ended with ${rc}:\n${out}")
  endif()
  if(NOT out STREQUAL "${expected_${case}}")
    message(FATAL_ERROR "${case}.kiv printed:\n${out}")
  endif()
  foreach(lib ${late} libkiv)
    if(opened MATCHES "file=[^ ]*${lib}")
      message(FATAL_ERROR "${case}.kiv opened ${lib}:\n${opened}")
    endif()
  endforeach()
endforeach()
