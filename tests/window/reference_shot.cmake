# One reference-picture check: the game draws a fixed moment at one quality level on a
# virtual display, and the picture is compared with tests/window/reference/NAME.png.
#   cmake -DXVFB_RUN=... -DGAME=... -DCHECK=... -DOUT=shot.png -DREF=ref.png -DARGS="a;b" -P reference_shot.cmake
# With COACHWAY_WRITE_REFERENCES=1 in the environment it writes the reference instead
# (scripts/update-references.sh).
file(REMOVE ${OUT})
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${GAME} ${ARGS} --screenshot ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 200)
# A level stopped mid-play for its picture is not over: the driver's run ends 1.
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "the game exited with ${rc} and no picture:\n${out}\n${err}")
endif()
if("$ENV{COACHWAY_WRITE_REFERENCES}" STREQUAL "1")
  execute_process(COMMAND ${CHECK} --write ${OUT} ${REF} RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${CHECK} ${OUT} ${REF} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "${out}${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the picture does not match ${REF} (the shot is ${OUT})")
endif()
