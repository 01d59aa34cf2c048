# cmake -DBUILD=dir -DPREFIX=dir -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/coachway share/coachway/content/build.json share/coachway/content/sounds/engine_loop.wav
          share/applications/coachway.desktop share/icons/hicolor/256x256/apps/coachway.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/coachway/content/tools)
  message(FATAL_ERROR "the content generators were installed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=COACHWAY_CONTENT
                        ${PREFIX}/bin/coachway --headless --seconds 1 --data-dir ${PREFIX}/data
                WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "content: ${PREFIX}/share/coachway/content" at)
if(NOT rc EQUAL 0 OR at LESS 0)
  message(FATAL_ERROR "the installed program did not run on its own content (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCH "ran scene [^\n]*" ran "${out}")
message(STATUS "${ran}")
