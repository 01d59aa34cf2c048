/*
 * Turns one object's size, pose and past movement into OpenGL draws, under the state drawScene
 * sets up. drawObject runs updateMotion once a frame before drawModel, which reads the motion kept
 * under the object's serial, so an object drawn in two halves has the same pose in both. Textured
 * surfaces derive their coordinates from the size and end in drawMesh, which chooses blending and
 * culling. Models and textured surfaces are placed by the caller's matrix, while particles and
 * shadows are given in world coordinates. Particles keep no state: their positions are computed
 * from the time.
 */
#include "app/window/Renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/window/GlDraw.h"
#include "app/window/Meshes.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/World.h"

// The looks of one object: textured ground, model parts with their moving wheels
// and doors, particles and the contact shadow.
namespace cw {

using namespace gldraw;

// Needs the matrix already scaled by size: s and tt turn unit-shape coordinates, -0.5 to 0.5, into
// picture coordinates.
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
        // v is 0 at the top edge and grows downward: a wall 3 high with tileV 1.5 gets -2y + 1,
        // which reaches 2 at the foot.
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
        // Ground 8 wide in x and 40 long in z, with alongV set, tileU 0 and tileV 10, gets u = x +
        // 0.5, the picture once across, and v = -4z, four repeats along.
        alongPlane[longZ ? 2 : 0] = longZ ? -kl : kl;
        acrossPlane[3] = tileAcross > 0 ? 0 : 0.5f;
        alongPlane[3] = tileAlong > 0 ? 0 : 0.5f;
    }
    texGen(s, tt);
    polygonLayer(shape == "plane" ? g.layer : 0);
    Rgba c = g.tint ? color : Rgba{1, 1, 1, color.a};
    drawMesh(shape, c, t.seeThrough);
    // Left on, generated coordinates would override the glTexCoord2f values that drawShadow and
    // drawSky give.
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
    // Signed distance along the object's forward axis: negative in reverse, which rolls the wheels
    // backward.
    float along = d.x * fwd.x + d.y * fwd.y + d.z * fwd.z;
    if (d.length() > 15) along = 0;  // put somewhere else, not driven there
    m.travelled += along;
    float target = m.steer;
    if (dt > 0 && std::fabs(along) > 1e-4f) {
        // A bicycle model: the front wheels' angle that gives this turn at this speed.
        const float wheelbase = std::max(1.0f, size.z * 0.6f);
        // Turning 0.02 rad over 0.5 units with a wheelbase of 3 gives atan(0.12), about 0.12 rad.
        // The test on along keeps the division away from 0, and the clamp holds the wheels within
        // about 34 degrees.
        target = std::clamp(std::atan(wrapAngle(yaw - m.lastYaw) * wheelbase / along), -0.6f, 0.6f);
    } else if (dt > 0) {
        // Standing still, the wheels straighten slowly: with the smoothing below, by about 15% a
        // second at 60 frames a second.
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
    // The step is limited by time, not frames, so a full swing takes two thirds of a second at any
    // frame rate.
    m.door += std::clamp(goal - m.door, -dt * 1.5f, dt * 1.5f);
}

// Called with the object's position and rotation on the matrix but not its size: each part is
// scaled on its own, so the offsets here are in world units.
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
            // GL applies these to the mesh from last to first: lay the cylinder's y axis along x,
            // scale, roll, then steer. With a radius of 0.4, 1 unit travelled rolls it 2.5 rad,
            // about 143 degrees.
            glRotatef(std::fmod(mo.travelled / radius, 2 * kPi) * 180.0f / kPi, 1, 0, 0);
            scaleBy(sz);
            glRotatef(90, 0, 0, 1);
            polygonLayer(0);
            drawMesh("cylinder", c);
            glScalef(0.62f, 1.04f, 0.62f);
            drawMesh("cylinder", Rgba{0.69f, 0.75f, 0.77f, 1});
            glScalef(0.3f, 1.02f, 1.4f);
            drawMesh("box", Rgba{0.27f, 0.35f, 0.39f, 1});
            // The scales multiply up, so this swaps the first bar's 0.186 by 0.868 for 0.868 by
            // 0.186, making a cross.
            glScalef(1 / 0.3f * 1.4f, 1.0f, 1 / 1.4f * 0.3f);
            drawMesh("box", Rgba{0.27f, 0.35f, 0.39f, 1});
        } else {
            scaleBy(sz);
            // Asked first so that a missing picture leaves the part in its plain colour instead of
            // the placeholder.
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
    // The same seed, i and k give the same value, from 0 to just under 1; k picks separate values
    // for one particle.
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
            // fmod keeps the sign: a start of 10 less 30 fallen gives -20, and adding span below
            // brings the flake back in at 20.
            float y = std::fmod(scatter(7, i, 2) * span - time * (1.2f + scatter(7, i, 3)), span);
            if (y < 0) y += span;
            // Keeps each flake in the box round the eye yet still in the world: x 5 is drawn at
            // 25, before the sway, with the eye at 30 or at 31. The large multiple of span keeps
            // fmod's argument positive for eye positions below 40000.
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
        // Each bit starts at its own offset and begins again every 1.1 seconds while the object is
        // drawn; age runs from 0 to 1.
        const float age = std::fmod(time + scatter(seed, i, 0) * life, life) / life;
        Vec3 d{scatter(seed, i, 1) - 0.5f, scatter(seed, i, 2) - 0.2f, scatter(seed, i, 3) - 0.5f};
        const Vec3 at = c + scale(d, size) * (0.3f + 1.2f * age);
        glPushMatrix();
        glTranslatef(at.x, at.y, at.z);
        // d.y + 0.5 is at least 0.3, so the axis never has zero length, which would give no
        // rotation.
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
    // Slides the shadow away from the sun, further for tall objects: with height 2 and kSun.x half
    // of kSun.y it moves 0.35 in x.
    const Vec3 c{p.x - kSun.x / kSun.y * shift, ground, p.z - kSun.z / kSun.y * shift};
    const float yaw = yawOf(o);
    const float hx = std::fabs(size.x) * 0.62f + 0.25f, hz = std::fabs(size.z) * 0.62f + 0.25f;
    const Vec3 ax{std::cos(yaw) * hx, 0, -std::sin(yaw) * hx}, az{std::sin(yaw) * hz, 0, std::cos(yaw) * hz};
    glDisable(GL_LIGHTING);
    // Depth is tested but not written, so the shadow hides nothing drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The alpha test would cut off the faintest part of the rim and leave a visible edge.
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

} // namespace cw
