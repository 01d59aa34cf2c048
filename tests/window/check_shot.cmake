# One window check: runs the game on a virtual display until it saves a
# screenshot, then checks the picture shows something.
#   cmake -DXVFB_RUN=... -DGAME=... -DCHECK=... -DOUT=file.png -DARGS="a;b;c" -P check_shot.cmake
# -DSEED=file.scn -DDATA=dir: a headless scenario writes saved progress there first.
file(REMOVE ${OUT})
if(SEED)
  execute_process(COMMAND ${GAME} --headless --scenario ${SEED} --data-dir ${DATA} --fresh
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the seed scenario failed with ${rc}:\n${out}\n${err}")
  endif()
endif()
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${GAME} ${ARGS} --screenshot ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 200)
# A level stopped mid-play for its picture is not over: the driver's run ends 1.
if(NOT rc EQUAL 0 AND NOT (MID_PLAY AND rc EQUAL 1))
  message(FATAL_ERROR "the game exited with ${rc}:\n${out}\n${err}")
endif()
execute_process(COMMAND ${CHECK} ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot does not pass")
endif()
