# Runs one program headless and compares its standard output with NAME.expected.
# NAME.files/ (optional) holds files the program reads, copied beside it.
# NAME.libs (optional) names test libraries, copied beside it; NAME.media
# generated media files (tests/media), likewise.
# NAME.env (optional) holds lines VAR=value set for the run; NAME.args the
# command line after the program (default: "/run <program>"). NAME.events
# (optional) is played on the program's windows by the GUI test host.
# NAME.stderr (optional) holds what the run must write on standard error
# (an empty file: nothing).
# These files lie beside the program, or in CASEDIR when it is given (the
# examples keep their test files apart from themselves).
# @VAR@ in a quoted text stays as written (a path stand-in below), not a variable
cmake_policy(VERSION 3.21)
if(DEFINED CASEDIR)
  set(dir ${CASEDIR})
else()
  get_filename_component(dir ${PROGRAM} DIRECTORY)
endif()
get_filename_component(name ${PROGRAM} NAME_WE)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{KIVARO_ANSWERS} "")
set(ENV{KIVARO_REGISTRY} ${WORKDIR}/registry.reg)
set(ENV{KIVARO_WORKDIR} ${WORKDIR})
set(ENV{XDG_CONFIG_HOME} ${WORKDIR}/config)
set(ENV{XDG_RUNTIME_DIR} ${WORKDIR}/runtime)
file(MAKE_DIRECTORY ${WORKDIR}/runtime)
file(CHMOD ${WORKDIR}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
if(EXISTS ${dir}/${name}.env)
  file(STRINGS ${dir}/${name}.env envlines ENCODING UTF-8)
  foreach(line ${envlines})
    string(FIND "${line}" "=" eq)
    string(SUBSTRING "${line}" 0 ${eq} var)
    math(EXPR vstart "${eq} + 1")
    string(SUBSTRING "${line}" ${vstart} -1 value)
    string(REPLACE "@WORKDIR@" "${WORKDIR}" value "${value}")
    string(REPLACE "@DIR@" "${dir}" value "${value}")
    string(REPLACE "@KIVSCRIPT@" "${KIVSCRIPT}" value "${value}")
    set(ENV{${var}} "${value}")
  endforeach()
endif()
# the program runs from a copy in its scratch folder, so that the files it
# makes (and NAME.files/, copied beside it) stay out of the source tree
file(COPY ${PROGRAM} DESTINATION ${WORKDIR})
if(EXISTS ${dir}/fixtures)
  file(COPY ${dir}/fixtures DESTINATION ${WORKDIR})
endif()
if(EXISTS ${dir}/${name}.files)
  file(COPY ${dir}/${name}.files/ DESTINATION ${WORKDIR})
endif()
if(EXISTS ${dir}/${name}.libs)
  file(STRINGS ${dir}/${name}.libs libs)
  foreach(lib ${libs})
    file(COPY ${LIBDIR}/${lib} DESTINATION ${WORKDIR})
  endforeach()
endif()
# NAME.media (optional) names generated media files, copied beside it
if(EXISTS ${dir}/${name}.media)
  file(STRINGS ${dir}/${name}.media media)
  foreach(m ${media})
    file(COPY ${MEDIADIR}/${m} DESTINATION ${WORKDIR})
  endforeach()
endif()
# with NAME.events the GUI test host runs the program and plays the events
if(EXISTS ${dir}/${name}.events)
  set(run ${GUIHOST} ${WORKDIR}/${name}.kiv ${dir}/${name}.events)
else()
  set(run ${KIVSCRIPT} /run ${WORKDIR}/${name}.kiv)
endif()
execute_process(COMMAND ${run}
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_FILE ${WORKDIR}/actual.txt ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 50)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${run} exited with ${rc}\nstderr:\n${err}")
endif()
# compared as files, byte for byte (program output may hold any characters)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/${name}.expected ${WORKDIR}/actual.txt
  RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${dir}/${name}.expected ${WORKDIR}/actual.txt OUTPUT_VARIABLE d)
  message(FATAL_ERROR "output differs from ${name}.expected\n${d}\n--- stderr\n${err}")
endif()
if(EXISTS ${dir}/${name}.stderr)
  file(READ ${dir}/${name}.stderr wanterr)
  if(NOT err STREQUAL wanterr)
    message(FATAL_ERROR "standard error differs from ${name}.stderr\n--- stderr\n${err}")
  endif()
endif()
