#pragma once
// The window's GLSL, embedded at build time from src/app/window/shaders/ (one
// source set; the version line and precision are put in front when it is loaded).

namespace cw {

// "scene.vert", "sky.frag", ...; nullptr for a name that is not there.
const char* shaderSource(const char* name);

} // namespace cw
