# The page: coachway.html (our shell), coachway.js, coachway.wasm and coachway.data (the content,
# preloaded). Saved progress is kept by the browser (IDBFS, src/app/web/pre.js).
set_target_properties(coachway PROPERTIES SUFFIX ".html")
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/app/web)
target_link_options(coachway PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -lidbfs.js "--pre-js=${WEB_DIR}/pre.js" "--shell-file=${WEB_DIR}/shell.html"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content" "--exclude-file=${CMAKE_SOURCE_DIR}/content/tools")
set_property(TARGET coachway APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/pre.js ${WEB_DIR}/shell.html)
target_compile_definitions(game PUBLIC COACHWAY_WEB=1)
