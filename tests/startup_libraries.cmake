# What the loader binds before the first statement runs is paid by every
# program: the libraries only a few commands use are opened when first used.
execute_process(COMMAND ldd ${KIVSCRIPT} OUTPUT_VARIABLE loaded RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd failed: ${rc}")
endif()
foreach(lib libkakasi libcurl libQt6WebEngine libfluidsynth libQt6Multimedia libtag libarchive libwmf libemf2svg libXtst libQt6Svg libQt6PrintSupport)
  if(loaded MATCHES "${lib}")
    message(FATAL_ERROR "${lib} is loaded at start-up:\n${loaded}")
  endif()
endforeach()
