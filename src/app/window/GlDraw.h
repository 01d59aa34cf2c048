#pragma once
// Small fixed-function GL steps the renderer's scene, parts and effects share.
#include <GL/gl.h>

#include "app/window/Meshes.h"
#include "app/window/Renderer.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace cw::gldraw {

inline constexpr float kPi = 3.14159265f;
// Towards the sun: high, from behind the usual driving direction and to the left.
inline const Vec3 kSun = Vec3{-0.35f, 0.85f, -0.4f}.normalized();

// Column-major 4x4 for glMultMatrixf.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Mat4 trs(Vec3 p, Quat q, Vec3 s);

Vec3 lossyScale(const GameObject& o);

// A zero scale would leave GL no normal to light with.
Vec3 drawable(Vec3 s);

void scaleBy(Vec3 s);

// Front faces wind counter-clockwise unless the matrix mirrors them (the view's
// own flip of z does, and so does a negative scale).
void frontFaceByMatrix();

// Draws with the current matrix and texture state, in `c` darkened by the mesh's shade.
void drawArrays(const Mesh& mesh, Rgba c);

float wrapAngle(float a);

float yawOf(const GameObject& o);

// Texture coordinates from the unit shape's own coordinates, so one texture
// tiles in metres over any size of object.
void texGen(const float s[4], const float t[4]);

void polygonLayer(int layer);

} // namespace cw::gldraw
