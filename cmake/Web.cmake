# The page: coachway.html, coachway.js, coachway.wasm and coachway.data (the content, preloaded).
set_target_properties(coachway PROPERTIES SUFFIX ".html")
target_link_options(coachway PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content" -lidbfs.js)
target_compile_definitions(game PUBLIC COACHWAY_WEB=1)
