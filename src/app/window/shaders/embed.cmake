# Writes the GLSL sources into one C++ file, so the program carries them:
#   cmake -DOUT=file.cpp -DDIR=src/app/window/shaders -P embed.cmake
set(body "// Written by shaders/embed.cmake from src/app/window/shaders/: edit those.\n#include \"app/window/ShaderSources.h\"\n\n#include <cstring>\n\nnamespace cw {\n\nconst char* shaderSource(const char* name) {\n")
file(GLOB SOURCES ${DIR}/*.vert ${DIR}/*.frag)
list(SORT SOURCES)
foreach(src ${SOURCES})
  get_filename_component(name ${src} NAME)
  file(READ ${src} text)
  string(APPEND body "    if (std::strcmp(name, \"${name}\") == 0) return R\"glsl(${text})glsl\";\n")
endforeach()
string(APPEND body "    return nullptr;\n}\n\n} // namespace cw\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
