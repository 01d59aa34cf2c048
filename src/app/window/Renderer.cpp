#include "app/window/Renderer.h"

#include <GL/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/window/Meshes.h"
#include "platform/CameraChoice.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace cw {

namespace {

constexpr float kPi = 3.14159265f;
// Towards the sun: high, from behind the usual driving direction and to the left.
const Vec3 kSun = Vec3{-0.35f, 0.85f, -0.4f}.normalized();

Rgba parseColor(const std::string& s, Rgba fallback = {}) {
    if (s.size() != 7 && s.size() != 9) return fallback;
    if (s[0] != '#') return fallback;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned x = 0;
        if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &x) != 1) return fallback;
        v[i] = x;
    }
    return {static_cast<float>(v[0]) / 255.0f, static_cast<float>(v[1]) / 255.0f, static_cast<float>(v[2]) / 255.0f,
            static_cast<float>(v[3]) / 255.0f};
}

ImU32 toImColor(Rgba c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// ImGui fills a rounded rectangle as one fan from a corner: slivers across the
// whole of it, which software GL walks block by block many times over. Three bands
// and four quarter discs cover the same pixels once each.
void fillRounded(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 col, float r) {
    if ((col & IM_COL32_A_MASK) == 0 || b.x <= a.x || b.y <= a.y) return;
    r = std::min({r, (b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f});
    if (r < 1.0f) {
        dl->AddRectFilled(a, b, col);
        return;
    }
    const ImDrawListFlags keep = dl->Flags;
    dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;  // soft edges inside would show as seams
    dl->AddRectFilled(ImVec2(a.x + r, a.y), ImVec2(b.x - r, b.y), col);
    dl->AddRectFilled(ImVec2(a.x, a.y + r), ImVec2(a.x + r, b.y - r), col);
    dl->AddRectFilled(ImVec2(b.x - r, a.y + r), ImVec2(b.x, b.y - r), col);
    const ImVec2 corner[4] = {{a.x + r, a.y + r}, {b.x - r, a.y + r}, {b.x - r, b.y - r}, {a.x + r, b.y - r}};
    for (int i = 0; i < 4; ++i) {
        const float from = kPi * (1.0f + 0.5f * static_cast<float>(i));
        dl->PathLineTo(corner[i]);
        dl->PathArcTo(corner[i], r, from, from + 0.5f * kPi);
        dl->PathFillConvex(col);
    }
    dl->Flags = keep;
}

ImTextureID toImTexture(unsigned id) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id));
}

// Column-major 4x4 for glMultMatrixf.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Mat4 trs(Vec3 p, Quat q, Vec3 s) {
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
    for (GameObject* p = o.parent().get(); p; p = p->parent().get()) s = scale(s, p->localScale());
    return s;
}

// A zero scale would leave GL no normal to light with.
Vec3 drawable(Vec3 s) {
    auto at = [](float v) { return std::fabs(v) < 1e-3f ? (v < 0 ? -1e-3f : 1e-3f) : v; };
    return {at(s.x), at(s.y), at(s.z)};
}

void scaleBy(Vec3 s) {
    s = drawable(s);
    glScalef(s.x, s.y, s.z);
}

// Front faces wind counter-clockwise unless the matrix mirrors them (the view's
// own flip of z does, and so does a negative scale).
void frontFaceByMatrix() {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
                      m[8] * (m[1] * m[6] - m[2] * m[5]);
    glFrontFace(det >= 0 ? GL_CCW : GL_CW);
}

// Draws with the current matrix and texture state, in `c` darkened by the mesh's shade.
void drawArrays(const Mesh& mesh, Rgba c) {
    if (mesh.pos.empty()) return;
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

// Horizon colour of each sky: the fog fades into it.
Rgba horizonOf(const std::string& sky) {
    if (sky == "skysnow") return {0.89f, 0.91f, 0.93f, 1};
    return {0.81f, 0.90f, 0.97f, 1};
}

// Flat ground: drawn after everything standing on it, so software GL shades
// only the ground nothing covers; higher layers first, as they win anyway.
bool isGround(const Looks& l, const ModelChoice& c) {
    return c.ground && !c.model && (l.shape == "plane" || c.ground->layer <= 0);
}

float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

float yawOf(const GameObject& o) {
    Vec3 f = o.rotation() * Vec3::forward();
    return std::atan2(f.x, f.z);
}

// Texture coordinates from the unit shape's own coordinates, so one texture
// tiles in metres over any size of object.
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
    glPolygonOffset(-1.0f * static_cast<float>(layer), -4.0f * static_cast<float>(layer));
}

} // namespace

// Blending and the alpha test only where something shows through, and the faces
// turned away left out of closed solid shapes: software GL pays for each on every
// pixel. Through glass or a fence the far side shows, so those keep it.
void Renderer::drawMesh(const std::string& shape, Rgba c, bool seeThrough) {
    const bool clear = seeThrough || c.a < 0.999f;
    if (clear) {
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
    } else {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    const Mesh& mesh = unitMesh(shape);
    if (cullBacks_ && mesh.closed && !clear) {
        glEnable(GL_CULL_FACE);
        frontFaceByMatrix();
    } else {
        glDisable(GL_CULL_FACE);
    }
    drawArrays(mesh, c);
}

Renderer::Renderer(const std::filesystem::path& contentDir, LogService& log) : pictures_(contentDir / "pictures", log) {
    fonts_.load(log);
    models_.load(contentDir / "models" / "models.json", log);
    // A soft round shadow, darkest in the middle.
    constexpr int n = 64;
    std::vector<unsigned char> px(n * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            float a = std::clamp((1.0f - d) * 2.2f, 0.0f, 1.0f);
            px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<unsigned char>(a * a * (3 - 2 * a) * 255);
        }
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

Renderer::~Renderer() {
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

Renderer::Motion& Renderer::motion(GameObject& o) {
    return motion_[o.id().serial];
}

const ModelChoice& Renderer::choice(GameObject& o) {
    auto it = choices_.find(o.id().serial);
    if (it != choices_.end()) return it->second;
    int number = trailingNumber(o.name());
    if (number < 0)
        if (GameObject* p = o.parent().get()) number = trailingNumber(p->name());
    return choices_.emplace(o.id().serial, models_.choose(o.name(), o.looks().shape, number)).first->second;
}

void Renderer::drawScene(World& world, int width, int height, float dt) {
    drawn_ = 0;
    box_ = Letterbox::fit(static_cast<float>(width), static_cast<float>(height));
    if (world.scenes().activeName() != sceneName_) {
        sceneName_ = world.scenes().activeName();
        motion_.clear();
        choices_.clear();
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int vx = static_cast<int>(std::lround(box_.x)), vw = static_cast<int>(std::lround(box_.width));
    const int vh = static_cast<int>(std::lround(box_.height));
    const int vy = height - static_cast<int>(std::lround(box_.y)) - vh;
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);

    Ref<Camera> cam = drawingCamera(world);
    if (!cam) {
        // Menus draw no world: their own panels cover a dark screen.
        glClearColor(0.06f, 0.08f, 0.11f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const GameObject& eye = cam->gameObject();
    const float nearP = std::max(0.05f, cam->nearClipPlane), farP = std::max(nearP + 1.0f, cam->farClipPlane);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float top = nearP * std::tan(cam->fieldOfView * kPi / 360.0f);
    glFrustum(-top * Letterbox::kRefW / Letterbox::kRefH, top * Letterbox::kRefW / Letterbox::kRefH, -top, top, nearP,
              farP);
    glMatrixMode(GL_MODELVIEW);

    // The game's space looks down +z; OpenGL's looks down -z.
    glLoadIdentity();
    glScalef(1, 1, -1);
    Mat4 view = trs(Vec3{}, eye.rotation().inverse(), Vec3::one());
    glMultMatrixf(view.m);
    const Vec3 p = eye.position();
    glTranslatef(-p.x, -p.y, -p.z);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.04f);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const float ambient[4] = {0.42f, 0.43f, 0.47f, 1}, diffuse[4] = {0.72f, 0.70f, 0.64f, 1}, none[4] = {0, 0, 0, 1};
    const float sun[4] = {kSun.x, kSun.y, kSun.z, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    const float fogStart = farP * 0.45f;
    const Rgba fog = horizonOf(world.scenes().looks().skybox.name);
    const float fogColor[4] = {fog.r, fog.g, fog.b, 1};
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColor);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, farP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // Solid objects nearest first, so software GL skips the pixels they hide, the
    // ground after them; then what shows through, farthest first, over them.
    struct Queued {
        float key;
        int ground;  // 0: standing; else 1 + how far below the top layer
        GameObject* o;
        bool fogged;  // reaches into the fog; nearer, fog changes no pixel and costs one on each
        bool nearToo;  // and starts nearer than the fog
    };
    std::vector<Queued> solid, seeThrough;
    const Quat toEye = eye.rotation().inverse();
    const float halfY = cam->fieldOfView * kPi / 360.0f;
    const float halfX = std::atan(std::tan(halfY) * Letterbox::kRefW / Letterbox::kRefH);
    const float cx = std::cos(halfX), sx = std::sin(halfX), cy = std::cos(halfY), sy = std::sin(halfY);
    world.forEachObject([&](GameObject& o) {
        const Looks& l = o.looks();
        if (l.hasRect || !o.activeInHierarchy()) return;
        const bool particles = static_cast<bool>(o.getComponent<ParticleSystem>());
        if (l.shape.empty() && !particles) return;
        const Vec3 rel = o.position() - p;
        const float d = rel.length();
        float r = 0;
        if (!(particles && l.shape.empty())) {
            // Outside the view: behind, beside, above or below it, or past the far clip.
            r = 0.5f * scale(lossyScale(o), l.size).length() * (particles ? 2.5f : 1.0f);
            const Vec3 v = toEye * rel;
            if (d - r > farP || v.z < -r || v.x * cx - v.z * sx > r || -v.x * cx - v.z * sx > r ||
                v.y * cy - v.z * sy > r || -v.y * cy - v.z * sy > r)
                return;
        }
        const ModelChoice& c = choice(o);
        // Parts stand out of a model's box a little, and doors swing out of it.
        const float reach = r * 1.5f + 1.0f;
        const bool fogged = particles || d + reach >= fogStart;
        const bool nearToo = !particles && d - reach < fogStart;
        if (particles || parseColor(l.color).a < 0.999f || (c.ground && c.ground->layer >= 2)) {
            seeThrough.push_back({d, 0, &o, fogged, nearToo});
            return;
        }
        // A large object's near side counts, not its middle.
        const bool ground = isGround(l, c);
        solid.push_back({std::max(0.0f, d - r), ground ? 2 - std::min(1, c.ground->layer) : 0, &o, fogged, nearToo});
    });
    std::stable_sort(solid.begin(), solid.end(), [](const Queued& a, const Queued& b) {
        return a.ground != b.ground ? a.ground < b.ground : a.key < b.key;
    });
    std::stable_sort(seeThrough.begin(), seeThrough.end(), [](const Queued& a, const Queued& b) { return a.key > b.key; });
    shadows_.clear();
    // What reaches from near into the fog is drawn in two halves split at the depth
    // the fog starts: the near half, most of the ground's pixels, without fog, as fog
    // goes by depth along the view. GL takes that depth at the corners, so a large
    // plane with a corner behind the eye was fogged right up to it; halves are not.
    auto clipAt = [&](float side) {
        glPushMatrix();
        glLoadIdentity();  // planes given in the eye's space, which looks down -z
        const double plane[4] = {0, 0, side, side * fogStart};
        glClipPlane(GL_CLIP_PLANE0, plane);
        glPopMatrix();
        glEnable(GL_CLIP_PLANE0);
    };
    auto draw = [&](const Queued& q) {
        if (!q.fogged || !q.nearToo) {
            if (q.fogged) glEnable(GL_FOG);
            else glDisable(GL_FOG);
            drawObject(world, *q.o, dt, p);
            return;
        }
        clipAt(1);
        glDisable(GL_FOG);
        drawObject(world, *q.o, dt, p);
        clipAt(-1);
        glEnable(GL_FOG);
        drawObject(world, *q.o, dt, p, true);
        glDisable(GL_CLIP_PLANE0);
    };
    for (const Queued& q : solid) draw(q);
    glDisable(GL_CULL_FACE);  // the quads and the dome below are drawn as they come
    // Shadows once the ground under them is drawn.
    glEnable(GL_FOG);
    for (auto& [o, size] : shadows_) drawShadow(*o, size);
    shadows_.clear();
    drawSky(world, eye, *cam);
    for (const Queued& q : seeThrough) draw(q);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    polygonLayer(0);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_NORMALIZE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::drawSky(World& world, const GameObject& eye, const Camera& cam) {
    std::string name = world.scenes().looks().skybox.name;
    if (name.empty() || !pictures_.has(name)) name = "sky";
    const Pictures::Texture& t = pictures_.get(name);
    glPushMatrix();
    glLoadIdentity();
    glScalef(1, 1, -1);
    Mat4 view = trs(Vec3{}, eye.rotation().inverse(), Vec3::one());
    glMultMatrixf(view.m);
    // At the far plane, after the solid objects: only the pixels nothing covers are filled.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(1, 1);
    glDepthMask(GL_FALSE);
    polygonLayer(0);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // A dome between the clip planes; below the horizon it keeps the horizon's colour.
    const float r = std::max(cam.nearClipPlane * 4, std::min(cam.farClipPlane * 0.5f, 100.0f));
    constexpr int segs = 24, rings = 8;
    const float low = -30.0f, high = 90.0f;
    glColor4f(1, 1, 1, 1);
    for (int i = 0; i < rings; ++i) {
        float e0 = low + (high - low) * static_cast<float>(i) / rings;
        float e1 = low + (high - low) * static_cast<float>(i + 1) / rings;
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= segs; ++j) {
            float a = 2 * kPi * static_cast<float>(j) / segs;
            for (float e : {e0, e1}) {
                float er = e * kPi / 180.0f;
                float v = std::clamp(1.0f - e / 75.0f, 0.01f, 0.97f);
                glTexCoord2f(2.0f * static_cast<float>(j) / segs, v);
                glVertex3f(r * std::cos(er) * std::sin(a), r * std::sin(er), r * std::cos(er) * std::cos(a));
            }
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
    glDepthRange(0, 1);
    glDepthFunc(GL_LESS);
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
    glPopMatrix();
}

void Renderer::drawObject(World& world, GameObject& o, float dt, Vec3 eye, bool again) {
    const Looks& l = o.looks();
    if (l.hasRect || !o.activeInHierarchy()) return;
    if (o.getComponent<ParticleSystem>()) {
        drawParticles(o, scale(lossyScale(o), l.size), parseColor(l.color, Rgba{1, 1, 1, 1}),
                      static_cast<float>(world.time().time), eye);
        return;
    }
    if (l.shape.empty()) return;
    Ref<MeshRenderer> mr = o.getComponent<MeshRenderer>();
    if (mr && !mr->enabled()) return;
    const Vec3 size = scale(lossyScale(o), l.size);
    const Vec3 pos = o.position();
    // From inside an object (a cab view) its far walls are the ones that show.
    const Vec3 local = o.rotation().inverse() * (eye - pos);
    constexpr float kMargin = 0.6f;  // parts stand out of the box a little; the near clip cuts in
    cullBacks_ = std::fabs(local.x) > 0.5f * std::fabs(size.x) + kMargin ||
                 std::fabs(local.y) > 0.5f * std::fabs(size.y) + kMargin ||
                 std::fabs(local.z) > 0.5f * std::fabs(size.z) + kMargin;
    if (!again) ++drawn_;
    const Rgba color = parseColor(l.color);
    const ModelChoice& c = choice(o);

    // A renderer's material shows the texture the scripts set on it, else its own.
    std::string materialTexture;
    if (mr && !mr->material.name.empty()) {
        Sprite set = world.scenes().looks().texture(mr->material);
        materialTexture = set.empty() ? mr->material.name : set.name;
        if (!pictures_.has(materialTexture)) materialTexture.clear();
    }

    if (c.model) {
        if (!again) {
            updateMotion(o, size, dt);
            if (c.model != models_.find("door")) shadows_.emplace_back(&o, size);
        }
        glPushMatrix();
        Mat4 m = trs(pos, o.rotation(), Vec3::one());
        glMultMatrixf(m.m);
        drawModel(o, *c.model, size, color, dt);
        glPopMatrix();
        return;
    }
    glPushMatrix();
    Mat4 m = trs(pos, o.rotation(), Vec3::one());
    glMultMatrixf(m.m);
    scaleBy(size);
    if (!materialTexture.empty()) {
        GroundLook g = c.ground ? *c.ground : GroundLook{};
        if (!c.ground) g.tileU = g.tileV = 12;
        g.texture = materialTexture;
        drawTextured(l.shape, g, size, color);
    } else if (c.ground && pictures_.has(c.ground->texture)) {
        drawTextured(l.shape, *c.ground, size, color);
    } else {
        polygonLayer(l.shape == "plane" ? 1 : 0);
        drawMesh(l.shape, color);
    }
    glPopMatrix();
}

// Called with the object's box scaled to the unit shape.
void Renderer::drawTextured(const std::string& shape, const GroundLook& g, Vec3 size, const Rgba& color) {
    const Pictures::Texture& t = pictures_.get(g.texture);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, t.id);
    float s[4] = {0, 0, 0, 0}, tt[4] = {0, 0, 0, 0};
    if (g.wall) {
        // Along the wall in u, down from its top in v.
        const float tu = g.tileU > 0 ? g.tileU : std::max(size.x, size.z);
        const float tv = g.tileV > 0 ? g.tileV : size.y;
        s[0] = size.x / tu; s[2] = size.z / tu;
        tt[1] = -size.y / tv; tt[3] = 0.5f * size.y / tv;
    } else {
        // Seen from above: across and along the long side.
        const bool longZ = size.z >= size.x;
        const float across = longZ ? size.x : size.z, along = longZ ? size.z : size.x;
        float* acrossPlane = g.alongV ? s : tt;
        float* alongPlane = g.alongV ? tt : s;
        const float tileAcross = g.alongV ? g.tileU : g.tileV, tileAlong = g.alongV ? g.tileV : g.tileU;
        const float ka = tileAcross > 0 ? across / tileAcross : 1, kl = tileAlong > 0 ? along / tileAlong : 1;
        acrossPlane[longZ ? 0 : 2] = ka;
        alongPlane[longZ ? 2 : 0] = longZ ? -kl : kl;
        acrossPlane[3] = tileAcross > 0 ? 0 : 0.5f;
        alongPlane[3] = tileAlong > 0 ? 0 : 0.5f;
    }
    texGen(s, tt);
    polygonLayer(shape == "plane" ? g.layer : 0);
    Rgba c = g.tint ? color : Rgba{1, 1, 1, color.a};
    drawMesh(shape, c, t.seeThrough);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_2D);
}

void Renderer::updateMotion(GameObject& o, Vec3 size, float dt) {
    Motion& m = motion(o);
    const Vec3 p = o.position();
    const float yaw = yawOf(o);
    if (!m.seen) {
        m.seen = true;
        m.lastPos = p;
        m.lastYaw = yaw;
    }
    const Vec3 d = p - m.lastPos;
    const Vec3 fwd = o.rotation() * Vec3::forward();
    float along = d.x * fwd.x + d.y * fwd.y + d.z * fwd.z;
    if (d.length() > 15) along = 0;  // put somewhere else, not driven there
    m.travelled += along;
    float target = m.steer;
    if (dt > 0 && std::fabs(along) > 1e-4f) {
        // A bicycle model: the front wheels' angle that gives this turn at this speed.
        const float wheelbase = std::max(1.0f, size.z * 0.6f);
        target = std::clamp(std::atan(wrapAngle(yaw - m.lastYaw) * wheelbase / along), -0.6f, 0.6f);
    } else if (dt > 0) {
        target = m.steer * 0.98f;
    }
    m.steer += (target - m.steer) * std::min(1.0f, dt * 8);
    m.lastPos = p;
    m.lastYaw = yaw;

    // The door animator's flags open and shut the door.
    Ref<Animator> an = o.getComponent<Animator>();
    if (!an)
        if (GameObject* parent = o.parent().get()) an = parent->getComponent<Animator>();
    if (an) m.latch.update(*an);
    const float goal = m.latch.open() ? 1.0f : 0.0f;
    m.door += std::clamp(goal - m.door, -dt * 1.5f, dt * 1.5f);
}

void Renderer::drawModel(GameObject& o, const Model& model, Vec3 size, const Rgba& body, float) {
    const Motion& mo = motion(o);
    const float side = o.localPosition().x >= 0 ? 1.0f : -1.0f;
    for (const ModelPart& part : model.parts) {
        Rgba c = part.color == "body" ? body : parseColor(part.color);
        if (part.role == "glass") c.a = 0.88f;
        Vec3 at = scale(part.at, size);
        const Vec3 sz = scale(part.size, size);
        if (part.role == "door") {
            // Out from the side, then back along it.
            at.x += side * mo.door * std::max(0.12f, size.x * 1.5f);
            at.z -= mo.door * size.z * 0.95f;
        }
        glPushMatrix();
        glTranslatef(at.x, at.y, at.z);
        if (part.shape == "wheel") {
            if (part.role == "steer") glRotatef(mo.steer * 180.0f / kPi, 0, 1, 0);
            const float radius = std::max(0.05f, 0.5f * sz.y);
            glRotatef(std::fmod(mo.travelled / radius, 2 * kPi) * 180.0f / kPi, 1, 0, 0);
            scaleBy(sz);
            glRotatef(90, 0, 0, 1);
            polygonLayer(0);
            drawMesh("cylinder", c);
            glScalef(0.62f, 1.04f, 0.62f);
            drawMesh("cylinder", Rgba{0.69f, 0.75f, 0.77f, 1});
            glScalef(0.3f, 1.02f, 1.4f);
            drawMesh("box", Rgba{0.27f, 0.35f, 0.39f, 1});
            glScalef(1 / 0.3f * 1.4f, 1.0f, 1 / 1.4f * 0.3f);
            drawMesh("box", Rgba{0.27f, 0.35f, 0.39f, 1});
        } else {
            scaleBy(sz);
            if (!part.texture.empty() && pictures_.has(part.texture)) {
                GroundLook g;
                g.texture = part.texture;
                g.tileU = part.tileU;
                g.tileV = part.tileV;
                g.wall = true;
                drawTextured(part.shape, g, sz, c);
            } else {
                polygonLayer(0);
                drawMesh(part.shape == "sphere" ? "lowsphere" : part.shape, c);
            }
        }
        glPopMatrix();
    }
}

namespace {
// A repeatable scatter for particle number i.
float scatter(uint64_t seed, int i, int k) {
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(i) * 0xBF58476D1CE4E5B9ull +
                 static_cast<uint64_t>(k) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    x *= 0xD6E8FEB86AD8D8E5ull;
    x ^= x >> 29;
    return static_cast<float>(x % 10007) / 10007.0f;
}
} // namespace

void Renderer::drawParticles(GameObject& o, Vec3 size, const Rgba& color, float time, Vec3 eye) {
    if (o.looks().shape.empty()) {
        // A shape-less system named for snow is weather falling round the eye; others have nothing to show.
        std::string name = o.name();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (name.find("snow") == std::string::npos) return;
        glDisable(GL_LIGHTING);
        constexpr int flakes = 600;
        constexpr float span = 40;
        glPointSize(std::max(2.0f, 3.0f * box_.scale));
        glEnable(GL_BLEND);
        glBegin(GL_POINTS);
        glColor4f(1, 1, 1, 0.9f);
        for (int i = 0; i < flakes; ++i) {
            float x = scatter(7, i, 0) * span, z = scatter(7, i, 1) * span;
            float y = std::fmod(scatter(7, i, 2) * span - time * (1.2f + scatter(7, i, 3)), span);
            if (y < 0) y += span;
            x = std::fmod(x - eye.x + span * 1000, span);
            z = std::fmod(z - eye.z + span * 1000, span);
            glVertex3f(eye.x + x - span / 2 + 0.6f * std::sin(time + static_cast<float>(i)), eye.y + y - span / 3,
                       eye.z + z - span / 2);
        }
        glEnd();
        glEnable(GL_LIGHTING);
        return;
    }
    // A burst: bits thrown out from the middle of the box, fading as they go.
    glDisable(GL_LIGHTING);
    polygonLayer(0);
    constexpr int bits = 20;
    constexpr float life = 1.1f;
    const Vec3 c = o.position();
    const float bit = std::max(0.08f, std::min({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) * 0.14f);
    const uint64_t seed = o.id().serial;
    for (int i = 0; i < bits; ++i) {
        const float age = std::fmod(time + scatter(seed, i, 0) * life, life) / life;
        Vec3 d{scatter(seed, i, 1) - 0.5f, scatter(seed, i, 2) - 0.2f, scatter(seed, i, 3) - 0.5f};
        const Vec3 at = c + scale(d, size) * (0.3f + 1.2f * age);
        glPushMatrix();
        glTranslatef(at.x, at.y, at.z);
        glRotatef(360 * age + 90 * static_cast<float>(i), d.x, d.y + 0.5f, d.z);
        const float k = bit * (1 - 0.6f * age);
        glScalef(k, k, k);
        drawMesh("box", Rgba{std::min(1.0f, color.r + 0.3f * (1 - age)), std::min(1.0f, color.g + 0.3f * (1 - age)),
                             std::min(1.0f, color.b + 0.2f), color.a * (1 - age)});
        glPopMatrix();
    }
    glEnable(GL_LIGHTING);
}

void Renderer::drawShadow(GameObject& o, Vec3 size) {
    const Vec3 p = o.position();
    const float h = std::fabs(size.y);
    const float ground = p.y - h * 0.5f + 0.03f;
    const float shift = h * 0.35f;
    const Vec3 c{p.x - kSun.x / kSun.y * shift, ground, p.z - kSun.z / kSun.y * shift};
    const float yaw = yawOf(o);
    const float hx = std::fabs(size.x) * 0.62f + 0.25f, hz = std::fabs(size.z) * 0.62f + 0.25f;
    const Vec3 ax{std::cos(yaw) * hx, 0, -std::sin(yaw) * hx}, az{std::sin(yaw) * hz, 0, std::cos(yaw) * hz};
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    polygonLayer(3);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glColor4f(0, 0, 0, 0.5f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex3f(c.x - ax.x - az.x, c.y, c.z - ax.z - az.z);
    glTexCoord2f(1, 0); glVertex3f(c.x + ax.x - az.x, c.y, c.z + ax.z - az.z);
    glTexCoord2f(1, 1); glVertex3f(c.x + ax.x + az.x, c.y, c.z + ax.z + az.z);
    glTexCoord2f(0, 1); glVertex3f(c.x - ax.x + az.x, c.y, c.z - ax.z + az.z);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
}

void Renderer::drawUi(World& world, int width, int height) {
    box_ = Letterbox::fit(static_cast<float>(width), static_cast<float>(height));
    const float k = box_.scale;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
    ImGui::Begin("##ui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    const ImVec2 screenA(box_.x, box_.y), screenB(box_.x + box_.width, box_.y + box_.height);
    dl->PushClipRect(screenA, screenB, false);
    ImGui::PushClipRect(screenA, screenB, false);
    int id = 0;
    world.forEachObject([&](GameObject& o) {
        ++id;
        const Looks& l = o.looks();
        if (!l.hasRect || !o.activeInHierarchy()) return;
        ImVec2 a(box_.toWindowX(l.rect[0]), box_.toWindowY(l.rect[1]));
        ImVec2 b(box_.toWindowX(l.rect[0] + l.rect[2]), box_.toWindowY(l.rect[1] + l.rect[3]));
        const float rw = b.x - a.x, rh = b.y - a.y;
        Ref<Image> img = o.getComponent<Image>();
        Ref<Button> btn = o.getComponent<Button>();
        if (img && img->enabled() && !img->sprite.empty()) {
            const Pictures::Texture& t = pictures_.get(img->sprite.name);
            const float fill = img->fillAmount();
            if (fill > 0)
                dl->AddImage(toImTexture(t.id), a, ImVec2(a.x + rw * fill, b.y), ImVec2(0, 0), ImVec2(fill, 1),
                             toImColor(parseColor(img->color, Rgba{1, 1, 1, 1})));
        } else if ((img && img->enabled()) || (!img && !l.color.empty())) {
            Rgba c = parseColor(img ? img->color : l.color, Rgba{0.2f, 0.2f, 0.25f, 0.85f});
            const float fill = img ? img->fillAmount() : 1.0f;
            if (fill > 0) fillRounded(dl, a, ImVec2(a.x + rw * fill, b.y), toImColor(c), 6.0f * k);
        }
        ImGui::PushID(id);
        if (btn) {
            ImGui::SetCursorScreenPos(a);
            // The mouse clicks on press; a gamepad's A (or a key) on the highlighted button
            // activates it without the mouse, which the release check tells apart.
            const bool activated = ImGui::InvisibleButton("b", ImVec2(std::max(1.0f, rw), std::max(1.0f, rh)));
            const bool byPad = activated && !ImGui::IsMouseReleased(ImGuiMouseButton_Left);
            Ref<Button> weak = btn;
            bool usable = btn->interactable;
            if (ImGui::IsItemHovered() && usable) dl->AddRect(a, b, IM_COL32(255, 255, 255, 200), 6.0f * k, 0, 2.0f * k);
            if (!usable) fillRounded(dl, a, b, IM_COL32(0, 0, 0, 90), 6.0f * k);
            if (ImGui::IsItemActivated()) presses_.push_back([weak] { if (weak) weak->pressDown(); });
            if (ImGui::IsItemDeactivated()) presses_.push_back([weak] { if (weak) weak->release(); });
            if (ImGui::IsItemClicked() || byPad) presses_.push_back([weak] { if (weak) weak->click(); });
        }
        if (Ref<Slider> s = o.getComponent<Slider>()) {
            float v = s->value(), span = s->maxValue - s->minValue;
            float t = span != 0 ? (v - s->minValue) / span : 0;
            fillRounded(dl, a, b, IM_COL32(40, 40, 40, 200), 4.0f * k);
            fillRounded(dl, a, ImVec2(a.x + rw * t, b.y), IM_COL32(90, 200, 90, 230), 4.0f * k);
            dl->AddCircleFilled(ImVec2(a.x + rw * t, (a.y + b.y) * 0.5f), std::max(4.0f, rh * 0.7f),
                                IM_COL32(240, 240, 240, 255));
            if (s->interactable) {
                ImGui::SetCursorScreenPos(a);
                ImGui::InvisibleButton("s", ImVec2(std::max(1.0f, rw), std::max(1.0f, rh)));
                if (ImGui::IsItemActive() && rw > 0) {
                    float nt = std::clamp((ImGui::GetIO().MousePos.x - a.x) / rw, 0.0f, 1.0f);
                    float to = s->minValue + nt * span;
                    presses_.push_back([s, to] { if (s) s->slide(to); });
                }
            }
        }
        if (Ref<InputField> in = o.getComponent<InputField>()) {
            ImGui::PushFont(fonts_.pick(rh * 0.6f));
            ImGui::SetCursorScreenPos(a);
            ImGui::PushItemWidth(rw);
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s", in->text.c_str());
            if (ImGui::InputText("##in", buf, sizeof buf)) {
                std::string typed = buf;
                if (in->characterLimit > 0 && typed.size() > static_cast<size_t>(in->characterLimit))
                    typed.resize(static_cast<size_t>(in->characterLimit));
                presses_.push_back([in, typed] { if (in) in->text = typed; });
            }
            ImGui::PopItemWidth();
            ImGui::PopFont();
        }
        if (Ref<Toggle> tg = o.getComponent<Toggle>()) {
            // A switch: a track and a knob on the side it is on.
            const float r = rh * 0.5f;
            fillRounded(dl, a, b, tg->isOn ? IM_COL32(76, 175, 80, 255) : IM_COL32(90, 90, 90, 255), r);
            dl->AddCircleFilled(ImVec2(tg->isOn ? b.x - r : a.x + r, a.y + r), r * 0.8f, IM_COL32(250, 250, 250, 255));
            ImGui::SetCursorScreenPos(a);
            if (ImGui::InvisibleButton("t", ImVec2(std::max(1.0f, rw), std::max(1.0f, rh))))
                presses_.push_back([tg] { if (tg && tg->interactable) tg->isOn = !tg->isOn; });
        }
        if (Ref<Text> t = o.getComponent<Text>(); t && t->enabled() && !t->text.empty()) {
            float size = (l.textSize > 0 ? l.textSize : 20.0f) * k;
            ImFont* font = fonts_.pick(size);
            // One line if it fits; else wrapped at spaces if that fits; else made smaller.
            float wrap = 0;
            ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, t->text.c_str());
            if (ts.x > rw) {
                ImVec2 wrapped = font->CalcTextSizeA(size, FLT_MAX, rw, t->text.c_str());
                const bool words = t->text.find(' ') != std::string::npos;
                if (words && wrapped.y <= rh && wrapped.x <= rw) {
                    wrap = rw;
                    ts = wrapped;
                } else {
                    size *= std::max(0.5f, rw / ts.x);
                    font = fonts_.pick(size);
                    ts = font->CalcTextSizeA(size, FLT_MAX, 0, t->text.c_str());
                }
            }
            ImVec2 at(a.x + (rw - ts.x) * 0.5f, a.y + (rh - ts.y) * 0.5f);
            const Rgba tc = parseColor(l.textColor, Rgba{1, 1, 1, 1});
            // A soft drop shadow keeps text readable over the 3D view.
            dl->AddText(font, size, ImVec2(at.x + 1.5f * k, at.y + 1.5f * k), IM_COL32(0, 0, 0, static_cast<int>(110 * tc.a)),
                        t->text.c_str(), nullptr, wrap);
            dl->AddText(font, size, at, toImColor(tc), t->text.c_str(), nullptr, wrap);
        }
        ImGui::PopID();
    });
    ImGui::PopClipRect();
    dl->PopClipRect();
    ImGui::End();
}

void Renderer::applyPresses() {
    auto list = std::move(presses_);
    presses_.clear();
    for (auto& fn : list) fn();
}

} // namespace cw
