# The command-line forms of kivscript: "/run file", "/RUN file", a quoted path,
# a file alone, and no argument (the open dialog, answered headless).
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{XDG_RUNTIME_DIR} ${WORKDIR})
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY "${WORKDIR}/with space")
file(CHMOD ${WORKDIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(prog "${WORKDIR}/with space/start.kiv")
file(WRITE "${prog}" "「始まった」を表示\n")
set(want "Kivaro\t始まった\n")

function(expect label want)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_QUIET RESULT_VARIABLE rc TIMEOUT 30)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "${label}: exit ${rc}, output [${out}], wanted [${want}]")
  endif()
endfunction()

set(ENV{KIVARO_ANSWERS} "")
expect("/run" "${want}" ${KIVSCRIPT} /run "${prog}")
expect("/RUN" "${want}" ${KIVSCRIPT} /RUN "${prog}")
expect("quoted" "${want}" ${KIVSCRIPT} /run "\"${prog}\"")
expect("file alone" "${want}" ${KIVSCRIPT} "${prog}")
expect("empty /run" "" ${KIVSCRIPT} /run)
expect("dialog cancelled" "" ${KIVSCRIPT})
set(ENV{KIVARO_ANSWERS} "${prog}")
expect("dialog answered" "${want}" ${KIVSCRIPT})

# A stack limit that cannot be raised: deep nesting stops with the numbered
# message, not with a crash.
find_program(PRLIMIT prlimit)
if(PRLIMIT)
  set(deep "${WORKDIR}/deep.kiv")
  file(WRITE "${deep}" "数えた（100000）を表示\n\n手順は　数えた（Ｎ）\n  もし　Ｎ＝０なら、０で抜ける\n  （数えた（Ｎ－１）＋１）で抜ける\n終わり\n")
  execute_process(COMMAND ${PRLIMIT} --stack=8388608:8388608 ${KIVSCRIPT} /run "${deep}"
    OUTPUT_VARIABLE out ERROR_QUIET RESULT_VARIABLE rc TIMEOUT 30)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^Kivaro\t[^\n]*入れ子が深すぎる[^\n]*エラー番号999］\n$")
    message(FATAL_ERROR "fixed stack limit: exit ${rc}, output [${out}]")
  endif()
endif()
