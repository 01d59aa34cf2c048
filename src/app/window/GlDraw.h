#pragma once
// The GL steps and matrix arithmetic the renderer's passes share: 4x4 matrices,
// shader programs built from the embedded GLSL, the unit shapes in one vertex buffer.
#include <map>
#include <string>
#include <vector>

#include "app/window/GlApi.h"
#include "app/window/Meshes.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace cw::gldraw {

inline constexpr float kPi = 3.14159265f;
// Towards the sun: high, from behind the usual driving direction and to the left.
inline const Vec3 kSun = Vec3{-0.35f, 0.85f, -0.4f}.normalized();

// Column-major 4x4, as GLSL takes it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec3 transformPoint(const Mat4& a, Vec3 p);
Mat4 trs(Vec3 p, Quat q, Vec3 s);
Mat4 translation(Vec3 p);
Mat4 scaling(Vec3 s);
Mat4 rotationAbout(Vec3 axis, float radians);
Mat4 frustum(float l, float r, float b, float t, float n, float f);
Mat4 ortho(float l, float r, float b, float t, float n, float f);
// The determinant of the upper 3x3: negative when the matrix mirrors.
float det3(const Mat4& a);

Vec3 lossyScale(const GameObject& o);

// A zero scale would leave no normal to light with.
Vec3 drawable(Vec3 s);

float wrapAngle(float a);

float yawOf(const GameObject& o);

// Whether the context is OpenGL ES (WebGL 2): it decides the GLSL version line.
bool isGles();
bool hasExtension(const char* name);

// A program from two embedded sources with `defines` ("#define X 1\n" lines) put
// after the version line; 0 (and a message in `error`) when it does not build.
GLuint buildProgram(const char* vert, const char* frag, const std::string& defines, std::string& error);

// The unit shapes of Meshes.h, uploaded once into one vertex buffer, indexed, so the
// corners the triangles share are shaded once (software GL runs vertex shaders on one thread).
class MeshBuffer {
public:
    struct Range {
        size_t firstIndex = 0;  // into the index buffer
        GLsizei count = 0;      // indices
        bool closed = true;
        bool faceted = false;   // every triangle's corners share its normal: lit once a corner
    };
    void upload();
    void release();
    const Range& range(const std::string& shape) const;
    GLuint vertices() const { return vbo_; }
    GLuint indices() const { return ibo_; }

private:
    GLuint vbo_ = 0, ibo_ = 0;
    std::map<std::string, Range> ranges_;
    Range none_;
};

} // namespace cw::gldraw
