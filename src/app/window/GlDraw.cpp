/*
 * Supplies matrices, shader programs and a shared shape buffer for drawing. Matrices start as the
 * identity, so each builder writes just the elements that differ from it. Programs are compiled
 * from embedded sources behind a version line chosen from the live context, and a failure comes
 * back as 0 with a message. The mesh buffer must be uploaded before its ranges mean anything. The
 * GL calls need a current context.
 */
#include "app/window/GlDraw.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/window/ShaderSources.h"

namespace cw::gldraw {

// Element (row, c) lies at m[c * 4 + row]. The product applies b first and then a, so a parent's
// matrix goes on the left.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Takes p with w = 1 and leaves out the bottom row, so there is no perspective divide: right for
// the affine matrices, not for one from frustum().
Vec3 transformPoint(const Mat4& a, Vec3 p) {
    return {a.m[0] * p.x + a.m[4] * p.y + a.m[8] * p.z + a.m[12], a.m[1] * p.x + a.m[5] * p.y + a.m[9] * p.z + a.m[13],
            a.m[2] * p.x + a.m[6] * p.y + a.m[10] * p.z + a.m[14]};
}

// Each column is a rotated axis stretched by its own scale, so a point is scaled, then rotated,
// then moved.
Mat4 trs(Vec3 p, Quat q, Vec3 s) {
    Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m[0] = x.x; r.m[1] = x.y; r.m[2] = x.z;
    r.m[4] = y.x; r.m[5] = y.y; r.m[6] = y.z;
    r.m[8] = z.x; r.m[9] = z.y; r.m[10] = z.z;
    r.m[12] = p.x; r.m[13] = p.y; r.m[14] = p.z;
    return r;
}

Mat4 translation(Vec3 p) {
    Mat4 r;
    r.m[12] = p.x; r.m[13] = p.y; r.m[14] = p.z;
    return r;
}

Mat4 scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z;
    return r;
}

// The angle turns counterclockwise seen from the axis's tip: a quarter turn about z gives m[0] = 0
// and m[1] = 1, taking x to y.
Mat4 rotationAbout(Vec3 axis, float radians) {
    const Vec3 a = axis.normalized();
    const float c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    Mat4 r;
    r.m[0] = t * a.x * a.x + c;       r.m[1] = t * a.x * a.y + s * a.z; r.m[2] = t * a.x * a.z - s * a.y;
    r.m[4] = t * a.x * a.y - s * a.z; r.m[5] = t * a.y * a.y + c;       r.m[6] = t * a.y * a.z + s * a.x;
    r.m[8] = t * a.x * a.z + s * a.y; r.m[9] = t * a.y * a.z - s * a.x; r.m[10] = t * a.z * a.z + c;
    return r;
}

// The view looks down -z, with n and f as positive distances that map to depth -1 and 1. With n =
// 1 and f = 3, m[10] = -2 and m[14] = -3, so z = -3 gives 3, over w = 3, which is 1.
Mat4 frustum(float l, float r, float b, float t, float n, float f) {
    Mat4 m;
    m.m[0] = 2 * n / (r - l);
    m.m[5] = 2 * n / (t - b);
    m.m[8] = (r + l) / (r - l);
    m.m[9] = (t + b) / (t - b);
    m.m[10] = -(f + n) / (f - n);
    m.m[11] = -1;
    m.m[14] = -2 * f * n / (f - n);
    // Clears the identity's 1, so that w is exactly -z.
    m.m[15] = 0;
    return m;
}

Mat4 ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 m;
    m.m[0] = 2 / (r - l);
    m.m[5] = 2 / (t - b);
    m.m[10] = -2 / (f - n);
    m.m[12] = -(r + l) / (r - l);
    m.m[13] = -(t + b) / (t - b);
    m.m[14] = -(f + n) / (f - n);
    return m;
}

float det3(const Mat4& a) {
    const float* m = a.m;
    return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
           m[8] * (m[1] * m[6] - m[2] * m[5]);
}

// Multiplies the local scales up the parent chain and ignores rotations, so under a rotated parent
// with uneven scale it is an approximation.
Vec3 lossyScale(const GameObject& o) {
    Vec3 s = o.localScale();
    for (GameObject* p = o.parent().get(); p; p = p->parent().get()) s = scale(s, p->localScale());
    return s;
}

Vec3 drawable(Vec3 s) {
    // Keeps the sign, so a mirrored object stays mirrored: -0.0002 becomes -0.001.
    auto at = [](float v) { return std::fabs(v) < 1e-3f ? (v < 0 ? -1e-3f : 1e-3f) : v; };
    return {at(s.x), at(s.y), at(s.z)};
}

// Takes off or adds one turn at a time until the angle is within -pi..pi: 3.5 pi goes to 1.5 pi,
// then to -0.5 pi.
float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

// Heading of the forward axis on the ground plane, in radians: 0 along +z, growing towards +x.
float yawOf(const GameObject& o) {
    Vec3 f = o.rotation() * Vec3::forward();
    return std::atan2(f.x, f.z);
}

bool isGles() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v && std::strstr(v, "OpenGL ES") != nullptr;
}

// The names are read one by one because a core profile no longer gives them as a single string.
bool hasExtension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

namespace {

GLuint compile(GLenum kind, const char* name, const std::string& defines, std::string& error) {
    const char* body = shaderSource(name);
    if (!body) {
        error = std::string("no shader source ") + name;
        return 0;
    }
    // The same source for the desktop's core profile and for ES 3.0 / WebGL 2.
    const std::string head = isGles() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                      : "#version 330 core\n";
    const std::string text = head + defines + "#line 1\n" + body;
    const char* src = text.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(name) + ": " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GLuint buildProgram(const char* vert, const char* frag, const std::string& defines, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vert, defines, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, frag, defines, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go with the program, so the caller
    // has just one object to free.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string(vert) + " + " + frag + ": " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void MeshBuffer::upload() {
    // Position, normal and the contact shade: 7 floats a vertex; equal corners once.
    std::vector<float> data;
    std::vector<GLuint> index;
    for (const std::string& name : unitMeshNames()) {
        const Mesh& m = unitMesh(name);
        Range r;
        r.firstIndex = index.size();
        r.count = m.vertices();
        r.closed = m.closed;
        // Starts afresh for each shape, so corners are shared within a shape but not between
        // shapes.
        std::map<std::array<float, 7>, GLuint> seen;
        for (int i = 0; i < m.vertices(); ++i) {
            const size_t k = static_cast<size_t>(i);
            const std::array<float, 7> v{m.pos[k * 3], m.pos[k * 3 + 1], m.pos[k * 3 + 2], m.nrm[k * 3],
                                         m.nrm[k * 3 + 1], m.nrm[k * 3 + 2], m.shade[k]};
            // The next free vertex number is the floats so far over 7: 21 floats give 3. For a
            // corner already seen, emplace keeps the first number and nothing is added to the
            // data.
            auto [it, added] = seen.emplace(v, static_cast<GLuint>(data.size() / 7));
            if (added) data.insert(data.end(), v.begin(), v.end());
            index.push_back(it->second);
        }
        // Compares corners 1 and 2 of each triangle with corner 0, exactly; one difference settles
        // it, and an empty mesh is never faceted.
        r.faceted = m.vertices() > 0;
        for (int t = 0; t + 2 < m.vertices() && r.faceted; t += 3)
            for (int c = 1; c < 3; ++c)
                for (int a = 0; a < 3; ++a)
                    if (m.nrm[static_cast<size_t>((t + c) * 3 + a)] != m.nrm[static_cast<size_t>(t * 3 + a)])
                        r.faceted = false;
        ranges_[name] = r;
    }
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(GLuint)), index.data(),
                 GL_STATIC_DRAW);
    // GL keeps this binding in the bound vertex array, so one left bound by the caller loses its
    // index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MeshBuffer::release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    // Zeroed names make a second release do nothing; the ranges stay as they were.
    vbo_ = ibo_ = 0;
}

// An unknown shape is drawn as the box. Before upload() there is no box either, and the empty
// range with count 0 is returned.
const MeshBuffer::Range& MeshBuffer::range(const std::string& shape) const {
    auto it = ranges_.find(shape);
    if (it != ranges_.end()) return it->second;
    it = ranges_.find("box");
    return it != ranges_.end() ? it->second : none_;
}

} // namespace cw::gldraw
