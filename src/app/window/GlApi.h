#pragma once
// The one place the window takes its GL declarations from: OpenGL 3.3 core on the
// desktop, OpenGL ES 3.0 (WebGL 2) in the browser. Only the calls both share are used.
#if defined(__EMSCRIPTEN__) || defined(COACHWAY_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

// Not in the common headers on every platform: the anisotropic filtering extension's names.
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
