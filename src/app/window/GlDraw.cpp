/*
 * Turns transforms, meshes and surface settings into fixed-function GL calls. The matrix and scale
 * steps come first, then the winding is chosen from the resulting modelview matrix, then the
 * arrays are drawn. Texture generation and polygon offset are GL state that stays set after the
 * call, so callers have to switch them off when done.
 */
#include "app/window/GlDraw.h"

#include <cmath>
#include <vector>

namespace cw::gldraw {

Mat4 trs(Vec3 p, Quat q, Vec3 s) {
    // The scaled axes are rotated and stored as columns, so a point is scaled first, then rotated,
    // then moved.
    Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m[0] = x.x; r.m[1] = x.y; r.m[2] = x.z;
    r.m[4] = y.x; r.m[5] = y.y; r.m[6] = y.z;
    r.m[8] = z.x; r.m[9] = z.y; r.m[10] = z.z;
    r.m[12] = p.x; r.m[13] = p.y; r.m[14] = p.z;
    return r;
}

Vec3 lossyScale(const GameObject& o) {
    Vec3 s = o.localScale();
    // Scales are multiplied axis by axis up to the root and rotations are ignored, so the result
    // is only approximate under a rotated, unevenly scaled parent.
    for (GameObject* p = o.parent().get(); p; p = p->parent().get()) s = scale(s, p->localScale());
    return s;
}

Vec3 drawable(Vec3 s) {
    // The sign is kept so that a mirrored object stays mirrored: -0.0002 becomes -0.001, and 0
    // becomes 0.001.
    auto at = [](float v) { return std::fabs(v) < 1e-3f ? (v < 0 ? -1e-3f : 1e-3f) : v; };
    return {at(s.x), at(s.y), at(s.z)};
}

void scaleBy(Vec3 s) {
    s = drawable(s);
    glScalef(s.x, s.y, s.z);
}

void frontFaceByMatrix() {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // Determinant of the upper 3x3 part; it is negative when an odd number of axes are mirrored,
    // which reverses the winding on screen.
    const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
                      m[8] * (m[1] * m[6] - m[2] * m[5]);
    glFrontFace(det >= 0 ? GL_CCW : GL_CW);
}

void drawArrays(const Mesh& mesh, Rgba c) {
    if (mesh.pos.empty()) return;
    // Kept between calls to reuse its memory; GL reads it during glDrawArrays, so it must not
    // change before then.
    static std::vector<float> colors;
    colors.resize(mesh.shade.size() * 4);
    for (size_t i = 0; i < mesh.shade.size(); ++i) {
        colors[i * 4] = c.r * mesh.shade[i];
        colors[i * 4 + 1] = c.g * mesh.shade[i];
        colors[i * 4 + 2] = c.b * mesh.shade[i];
        colors[i * 4 + 3] = c.a;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.pos.data());
    glNormalPointer(GL_FLOAT, 0, mesh.nrm.data());
    glColorPointer(4, GL_FLOAT, 0, colors.data());
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.uv.data());
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertices());
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Takes off whole turns until the angle lies within -kPi..kPi: 1.5 kPi becomes -0.5 kPi.
float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

float yawOf(const GameObject& o) {
    Vec3 f = o.rotation() * Vec3::forward();
    // Zero faces +z and a quarter turn faces +x, because x is passed as the first argument.
    return std::atan2(f.x, f.z);
}

void texGen(const float s[4], const float t[4]) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, s);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, t);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
}

void polygonLayer(int layer) {
    if (layer <= 0) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        return;
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the surface towards the viewer, so of two coplanar surfaces the higher
    // layer wins the depth test; layer 2 gives -2 and -8.
    glPolygonOffset(-1.0f * static_cast<float>(layer), -4.0f * static_cast<float>(layer));
}

} // namespace cw::gldraw
