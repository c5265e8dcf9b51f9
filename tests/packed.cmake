# Packed executables and compiled programs, made by the real tools and run as
# a user runs them.
#
# Included from tests/CMakeLists.txt it adds the tests; run with -P (MODE set)
# it is one of them:
#   MODE=packed    kivpack makes an executable from tests/packed/main.kiv, a
#                  picture and an entry named "../x"; the executable runs the
#                  program in its extracted folder, which holds x, and leaves
#                  neither that folder nor anything beside itself behind. The
#                  same again with the program compiled to .kvx: a compiled
#                  program keeps the executable's folder as its current folder
#                  (it finds its files through 素材フォルダ), so there 参照 does
#                  not find x, and the message carries no line position.
#   MODE=compiled  kivcompile compiles tests/programs/flow.kiv; the .kvx runs
#                  with the output of flow.expected, twice (the file stays as it was).

if(NOT CMAKE_SCRIPT_MODE_FILE)
  foreach(mode packed compiled)
    add_test(NAME packed.${mode}
      COMMAND ${CMAKE_COMMAND} -DMODE=${mode} -DKIVSCRIPT=$<TARGET_FILE:kivscript>
              -DKIVPACK=$<TARGET_FILE:kivpack> -DKIVCOMPILE=$<TARGET_FILE:kivcompile>
              -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR} -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/work/packed-${mode}
              -P ${CMAKE_CURRENT_LIST_FILE})
    set_tests_properties(packed.${mode} PROPERTIES TIMEOUT 120)
  endforeach()
  return()
endif()

file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR}/bin ${WORKDIR}/tmp ${WORKDIR}/runtime)
file(CHMOD ${WORKDIR}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{KIVARO_ANSWERS} "")
set(ENV{KIVARO_REGISTRY} ${WORKDIR}/registry.reg)
set(ENV{XDG_CONFIG_HOME} ${WORKDIR}/config)
set(ENV{XDG_RUNTIME_DIR} ${WORKDIR}/runtime)
set(ENV{TMPDIR} ${WORKDIR}/tmp)

function(run_tool)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORKDIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} exited with ${rc}\n${out}\n${err}")
  endif()
endfunction()

# Runs a program and compares its standard output with the expected file.
function(expect_output expected)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORKDIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  file(READ ${expected} want)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "${ARGN}: exit ${rc}\n--- expected\n${want}\n--- actual\n${out}\n--- stderr\n${err}")
  endif()
endfunction()

function(expect_entries folder)
  file(GLOB found LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  list(SORT found)
  set(want ${ARGN})
  list(SORT want)
  if(NOT "${found}" STREQUAL "${want}")
    message(FATAL_ERROR "${folder} holds [${found}], expected [${want}]")
  endif()
endfunction()

if(MODE STREQUAL "packed")
  set(data ${SOURCE}/packed)
  run_tool(${KIVPACK} -e ${KIVSCRIPT} -o bin/hello ${data}/main.kiv ${data}/pic.png ../x=${data}/x.kiv)
  expect_output(${data}/main.expected ${WORKDIR}/bin/hello)
  expect_entries(${WORKDIR}/tmp)
  expect_entries(${WORKDIR}/bin hello)
  foreach(stray x pic.png data.kiv)
    if(EXISTS ${WORKDIR}/${stray})
      message(FATAL_ERROR "${stray} was written outside the extraction folder")
    endif()
  endforeach()

  run_tool(${KIVCOMPILE} ${data}/main.kiv ${WORKDIR}/main.kvx)
  run_tool(${KIVPACK} -e ${KIVSCRIPT} -o bin/compiled ${WORKDIR}/main.kvx ${data}/pic.png ../x=${data}/x.kiv)
  expect_output(${data}/compiled.expected ${WORKDIR}/bin/compiled)
  expect_entries(${WORKDIR}/tmp)
elseif(MODE STREQUAL "compiled")
  run_tool(${KIVCOMPILE} ${SOURCE}/programs/flow.kiv ${WORKDIR}/flow.kvx)
  file(READ ${WORKDIR}/flow.kvx compiled HEX)
  file(READ ${SOURCE}/programs/flow.kiv source HEX)
  if(compiled STREQUAL source)
    message(FATAL_ERROR "flow.kvx holds the program text as it was")
  endif()
  file(SHA256 ${WORKDIR}/flow.kvx before)
  expect_output(${SOURCE}/programs/flow.expected ${KIVSCRIPT} /run ${WORKDIR}/flow.kvx)
  expect_output(${SOURCE}/programs/flow.expected ${KIVSCRIPT} /run ${WORKDIR}/flow.kvx)
  file(SHA256 ${WORKDIR}/flow.kvx after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "running flow.kvx changed it")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
