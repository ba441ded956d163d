# Installs the launcher into prefixes a user may have (one with a space, one with characters
# the Exec key reserves) and checks each entry: valid, and its Exec the program's full path.
find_program(VALIDATE desktop-file-validate)
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is not installed (scripts/install-deps.sh test installs it)")
endif()

function(expect_valid entry)
  execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "${entry} does not validate:\n${out}")
  endif()
endfunction()

expect_valid(${SOURCE_ENTRY})

file(REMOVE_RECURSE ${WORK})
# Each prefix beside the Exec line its launcher must hold.
set(prefixes "${WORK}/plain" "${WORK}/home with space" "${WORK}/odd$name")
set(lines "Exec=${WORK}/plain/bin/quillmere %F" "Exec=\"${WORK}/home with space/bin/quillmere\" %F"
          "Exec=\"${WORK}/odd\\\\$name/bin/quillmere\" %F")
foreach(i RANGE 2)
  list(GET prefixes ${i} prefix)
  list(GET lines ${i} expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCMAKE_INSTALL_PREFIX=${prefix} -P ${INSTALL_SCRIPT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the launcher did not install into ${prefix}")
  endif()
  set(entry "${prefix}/share/applications/kr.quillmere.Quillmere.desktop")
  expect_valid(${entry})
  file(STRINGS ${entry} exec REGEX "^Exec=")
  if(NOT exec STREQUAL expected)
    message(FATAL_ERROR "in ${prefix}:\n  ${exec}\nwhere\n  ${expected}\nwas expected")
  endif()
endforeach()
