# The browser build played in Debian's headless Chromium through its DevTools protocol (label web).
# scripts/web-build.sh makes build/web; scripts/test.sh runs it before the tests.
find_program(CHROMIUM NAMES chromium chromium-browser)
set(WEB_PYTHON /usr/bin/python3)  # Debian's, which has python3-websocket
if(CHROMIUM AND EXISTS ${WEB_PYTHON} AND TARGET picture_check)
  foreach(case menu autoplay touch tabs sound gamepad back)
    add_test(NAME web.${case}
             COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/web_check.py ${case} ${CMAKE_SOURCE_DIR}/build/web
                     $<TARGET_FILE:picture_check> ${CMAKE_BINARY_DIR}/web-check/${case})
    set_tests_properties(web.${case} PROPERTIES LABELS web TIMEOUT 480 PROCESSORS 2
                         PASS_REGULAR_EXPRESSION "web check ${case} passed")
  endforeach()
endif()
