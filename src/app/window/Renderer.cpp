#include "app/window/Renderer.h"

#include <GL/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/window/GlDraw.h"
#include "app/window/Meshes.h"
#include "platform/CameraChoice.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace cw {

using namespace gldraw;

namespace {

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

} // namespace

Rgba parseColor(const std::string& s, Rgba fallback) {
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

} // namespace cw
