# Imported targets for the browser build, over what scripts/web-deps.sh built with Emscripten.
set(COACHWAY_WEB_PREFIX "$ENV{HOME}/.cache/coachway-web/prefix" CACHE PATH "scripts/web-deps.sh's prefix")
if(DEFINED ENV{COACHWAY_WEB_CACHE})
  set(COACHWAY_WEB_PREFIX "$ENV{COACHWAY_WEB_CACHE}/prefix" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${COACHWAY_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "browser build: no libraries in ${COACHWAY_WEB_PREFIX}; run scripts/web-deps.sh first")
endif()
set(P "${COACHWAY_WEB_PREFIX}")
# The game throws and catches (bad content, a run that cannot go on): Emscripten leaves that off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${P}/lib/libsqlite3.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${P}/include")

# Header-only libraries, copied from Debian's packages by web-deps.sh (not the whole /usr/include).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${P}/include/headers")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${P}/include/bullet"
  INTERFACE_LINK_LIBRARIES "${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")

add_library(Threads::Threads INTERFACE IMPORTED)

# The window's libraries: SDL2 (its Emscripten video and audio drivers), WebGL 2, Dear ImGui with
# its SDL and OpenGL ES 3 backends, stb.
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${P}/lib/libSDL2.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${P}/include/SDL2")
add_library(OpenGL::GL INTERFACE IMPORTED)
set_target_properties(OpenGL::GL PROPERTIES
  INTERFACE_LINK_OPTIONS "-sUSE_WEBGL2=1;-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2;-sFULL_ES3=1")
add_library(PkgConfig::IMGUI STATIC IMPORTED)
set_target_properties(PkgConfig::IMGUI PROPERTIES IMPORTED_LOCATION "${P}/lib/libimgui.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${P}/include/imgui")
add_library(PkgConfig::STB STATIC IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES IMPORTED_LOCATION "${P}/lib/libstb.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${P}/include/headers")

# The page finds its content where --preload-file puts it.
set(COACHWAY_CONTENT_DEFAULT "/content")
