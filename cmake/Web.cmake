# The page: coachway.html (our shell), coachway.js, coachway.wasm and coachway.data (the content,
# preloaded). Saved progress is kept by the browser (IDBFS, src/app/web/pre.js).
set_target_properties(coachway PROPERTIES SUFFIX ".html")
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/app/web)
target_link_options(coachway PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -lidbfs.js "--pre-js=${WEB_DIR}/pre.js" "--shell-file=${WEB_DIR}/shell.html"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content" "--exclude-file=${CMAKE_SOURCE_DIR}/content/tools"
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set_property(TARGET coachway APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/pre.js ${WEB_DIR}/shell.html)
target_compile_definitions(game PUBLIC COACHWAY_WEB=1)
target_sources(coachway_window PRIVATE ${WEB_DIR}/WebPage.cpp)
target_compile_options(coachway PRIVATE ${COACHWAY_WARNINGS})
target_link_options(coachway PRIVATE "-sEXPORTED_FUNCTIONS=['_main','_coachway_scene','_coachway_pref_int','_coachway_shown','_coachway_rect','_coachway_notice','_coachway_drive','_coachway_heard','_coachway_time','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap']"
  # SDL's audio for Emscripten calls these runtime helpers (a file, as CMake mangles the '$').
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_DIR}/library-funcs.json")

# Served compressed: scripts/web_serve.py sends NAME.gz with Content-Encoding: gzip.
add_custom_command(TARGET coachway POST_BUILD
  COMMAND gzip -9 -k -f coachway.html coachway.js coachway.wasm coachway.data
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  COMMENT "Compressing the page for serving")
