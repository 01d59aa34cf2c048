/*
 * Turns the looks of one object into instances for the batches. emitObject chooses the path:
 * particles, a model of parts, a textured shape or a plain one. All of these end in emitMesh,
 * which files each instance by visibility, transparency and shadow casting; the contact shadow
 * alone goes straight to its own list. The Emit passed along carries the object's group, distance
 * and flags, and is changed on the way. For a visible model updateMotion runs before emitModel,
 * which reads the wheel roll, steering and door opening it leaves.
 */
#include "app/window/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/window/GlDraw.h"
#include "app/window/Meshes.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/World.h"

// The looks of one object as instances of the unit shapes: textured ground, model
// parts with their moving wheels and doors, particles and the contact shadow.
namespace cw {

using namespace gldraw;

// The item holds a pointer to its mesh range and no copy, so the range must stay in place until
// the item is drawn.
void Renderer::emitMesh(Emit& e, const std::string& shape, const Mat4& m, Rgba c, bool seeThrough, unsigned texture,
                        const float* s, const float* t, int layer, bool unlit) {
    Item it;
    it.mesh = &meshes_.range(shape);
    std::memcpy(it.inst.model, m.m, sizeof it.inst.model);
    it.inst.color[0] = c.r; it.inst.color[1] = c.g; it.inst.color[2] = c.b; it.inst.color[3] = c.a;
    for (int i = 0; i < 4; ++i) {
        it.inst.texS[i] = s ? s[i] : 0;
        it.inst.texT[i] = t ? t[i] : 0;
        it.inst.params[i] = 0;
    }
    it.inst.params[0] = unlit ? 1.0f : 0.0f;
    it.texture = texture;
    it.layer = layer;
    it.dist = e.dist;
    // A negative determinant means the scale mirrors the shape, which reverses the winding of its
    // triangles.
    it.mirrored = det3(m) < 0;
    const bool clear = c.a < 0.999f;
    // Blending and the alpha test only where something shows through, and the faces
    // turned away left out of closed solid shapes. Through glass or a fence the far side shows.
    it.alphaTest = seeThrough || clear;
    it.blend = seeThrough || clear;
    it.cull = cullBacks_ && it.mesh->closed && !it.blend;
    it.caster = e.caster && !unlit;
    // A see-through texture under an opaque colour stays in the solid list but in group 3, after
    // standing things (0) and ground (1 and 2), so that what shows through its holes is already
    // there to blend with.
    it.group = seeThrough && !clear ? 3 : e.group;
    // Casters are filed before the visibility test: an object out of view can still throw its
    // shadow into it.
    if (it.caster) casters_.push_back(it);
    if (!e.seen) return;
    if (clear || e.clearObject) clear_.push_back(it);
    else solid_.push_back(it);
}

// Expects `e` fresh for each object, since the group, caster and clearObject set here are not put
// back.
void Renderer::emitObject(World& world, GameObject& o, float dt, Vec3 eye, Emit& e) {
    const Looks& l = o.looks();
    if (l.hasRect || !o.activeInHierarchy()) return;
    const Rgba color = parseColor(l.color);
    if (o.getComponent<ParticleSystem>()) {
        if (!e.seen) return;
        e.clearObject = true;
        e.caster = false;
        emitParticles(o, scale(lossyScale(o), l.size), parseColor(l.color, Rgba{1, 1, 1, 1}),
                      static_cast<float>(world.time().time), eye, e);
        return;
    }
    if (l.shape.empty()) return;
    Ref<MeshRenderer> mr = o.getComponent<MeshRenderer>();
    if (mr && !mr->enabled()) return;
    const Vec3 size = scale(lossyScale(o), l.size);
    // The eye is taken into the object's own axes, where its box is upright. Being beyond the box
    // on one axis is enough to be outside: a 2 m wide object counts as left once the eye is more
    // than 1.6 m to its side.
    const Vec3 pos = o.position();
    // From inside an object (a cab view) its far walls are the ones that show.
    const Vec3 local = o.rotation().inverse() * (eye - pos);
    constexpr float kMargin = 0.6f;  // parts stand out of the box a little; the near clip cuts in
    cullBacks_ = std::fabs(local.x) > 0.5f * std::fabs(size.x) + kMargin ||
                 std::fabs(local.y) > 0.5f * std::fabs(size.y) + kMargin ||
                 std::fabs(local.z) > 0.5f * std::fabs(size.z) + kMargin;
    if (e.seen) ++drawn_;
    const ModelChoice& c = choice(o);
    // A large object's near side counts, not its middle; the ground goes after what stands on it.
    if (isGroundLook(l, c)) {
        // Layer 0 gives group 2 and layer 1 gives group 1, so the upper ground is drawn first and
        // the depth test can drop the base hidden beneath it.
        e.group = 2 - std::min(1, c.ground->layer);
        e.caster = false;
    }
    // Transparent objects and ground of layer 2 and up go to the clear list instead, which undoes
    // the ground group set above.
    if (color.a < 0.999f || (c.ground && c.ground->layer >= 2)) {
        e.clearObject = true;
        e.caster = false;
        e.group = 0;
    }

    // A renderer's material shows the texture the scripts set on it, else its own.
    std::string materialTexture;
    if (mr && !mr->material.name.empty()) {
        Sprite set = world.scenes().looks().texture(mr->material);
        materialTexture = set.empty() ? mr->material.name : set.name;
        // A name without a picture is dropped, so the object falls back to its ground texture or
        // its plain colour.
        if (!pictures_.has(materialTexture)) materialTexture.clear();
    }

    // Scale is left out here because emitModel applies `size` to each part's place and measure;
    // scaling the matrix too would count it twice.
    const Mat4 at = trs(pos, o.rotation(), Vec3::one());
    if (c.model) {
        if (e.seen) {
            updateMotion(o, size, dt);
            if (cascades_ == 0 && c.model != models_.find("door")) emitShadowBlob(o, size, e);
        }
        emitModel(o, *c.model, at, size, color, e);
        return;
    }
    const Mat4 m = at * scaling(drawable(size));
    if (!materialTexture.empty()) {
        GroundLook g = c.ground ? *c.ground : GroundLook{};
        // With no ground look to give tile sizes, the picture repeats every 12 units: a side of 24
        // shows it twice.
        if (!c.ground) g.tileU = g.tileV = 12;
        g.texture = materialTexture;
        emitTextured(e, l.shape, g, m, size, color);
    } else if (c.ground && pictures_.has(c.ground->texture)) {
        emitTextured(e, l.shape, *c.ground, m, size, color);
    } else {
        emitMesh(e, l.shape, m, color, false, 0, nullptr, nullptr, l.shape == "plane" ? 1 : 0);
    }
}

// Fills two rows of weights for the unit shape's x, y and z with a constant last, one row for each
// texture coordinate.
void Renderer::emitTextured(Emit& e, const std::string& shape, const GroundLook& g, const Mat4& m, Vec3 size,
                            const Rgba& color) {
    const Pictures::Texture& t = pictures_.scene(g.texture);
    float s[4] = {0, 0, 0, 0}, tt[4] = {0, 0, 0, 0};
    if (g.wall) {
        // Along the wall in u, down from its top in v.
        const float tu = g.tileU > 0 ? g.tileU : std::max(size.x, size.z);
        const float tv = g.tileV > 0 ? g.tileV : size.y;
        s[0] = size.x / tu; s[2] = size.z / tu;
        // With y from 0.5 at the top to -0.5 at the bottom, a wall 3 high with tileV 1.5 runs from
        // 0 at the top to 2 at the bottom.
        tt[1] = -size.y / tv; tt[3] = 0.5f * size.y / tv;
    } else {
        // Seen from above: across and along the long side.
        const bool longZ = size.z >= size.x;
        const float across = longZ ? size.x : size.z, along = longZ ? size.z : size.x;
        float* acrossPlane = g.alongV ? s : tt;
        float* alongPlane = g.alongV ? tt : s;
        const float tileAcross = g.alongV ? g.tileU : g.tileV, tileAlong = g.alongV ? g.tileV : g.tileU;
        // A surface 8 by 40 in x and z, with alongV and tiles of 4 by 10, gets 2 repeats across
        // and 4 along. A tile size of 0 stretches one picture over the side.
        const float ka = tileAcross > 0 ? across / tileAcross : 1, kl = tileAlong > 0 ? along / tileAlong : 1;
        acrossPlane[longZ ? 0 : 2] = ka;
        alongPlane[longZ ? 2 : 0] = longZ ? -kl : kl;
        // The half shifts a stretched picture from -0.5..0.5 to 0..1; a tiled one instead starts
        // its count at the object's middle.
        acrossPlane[3] = tileAcross > 0 ? 0 : 0.5f;
        alongPlane[3] = tileAlong > 0 ? 0 : 0.5f;
    }
    // Without tint the picture keeps its own colours, but the object's alpha still applies.
    const Rgba c = g.tint ? color : Rgba{1, 1, 1, color.a};
    emitMesh(e, shape, m, c, t.seeThrough, t.id, s, tt, shape == "plane" ? g.layer : 0);
}

void Renderer::updateMotion(GameObject& o, Vec3 size, float dt) {
    Motion& m = motion(o);
    const Vec3 p = o.position();
    const float yaw = yawOf(o);
    // The first sighting sets the last position to the present one, so the wheels don't roll by
    // the distance from the origin.
    if (!m.seen) {
        m.seen = true;
        m.lastPos = p;
        m.lastYaw = yaw;
    }
    const Vec3 d = p - m.lastPos;
    const Vec3 fwd = o.rotation() * Vec3::forward();
    // Signed distance along the object's forward axis: reversing rolls the wheels back, and
    // sliding sideways doesn't turn them.
    float along = d.x * fwd.x + d.y * fwd.y + d.z * fwd.z;
    if (d.length() > 15) along = 0;  // put somewhere else, not driven there
    m.travelled += along;
    float target = m.steer;
    if (dt > 0 && std::fabs(along) > 1e-4f) {
        // A bicycle model: the front wheels' angle that gives this turn at this speed.
        const float wheelbase = std::max(1.0f, size.z * 0.6f);
        // For a vehicle 5 long the wheelbase is 3; a turn of 0.02 rad over 0.3 forward gives
        // atan(0.2), about 0.2 rad. In reverse both the sign of `along` and the steering flip
        // together.
        target = std::clamp(std::atan(wrapAngle(yaw - m.lastYaw) * wheelbase / along), -0.6f, 0.6f);
    } else if (dt > 0) {
        target = m.steer * 0.98f;
    }
    // Capping the step at 1 stops a long frame from overshooting: from 0.125 s up, the angle lands
    // on its target.
    m.steer += (target - m.steer) * std::min(1.0f, dt * 8);
    m.lastPos = p;
    m.lastYaw = yaw;

    // The door animator's flags open and shut the door.
    Ref<Animator> an = o.getComponent<Animator>();
    // A door can be a child of the object that owns the animator, so the parent is asked next.
    if (!an)
        if (GameObject* parent = o.parent().get()) an = parent->getComponent<Animator>();
    if (an) m.latch.update(*an);
    const float goal = m.latch.open() ? 1.0f : 0.0f;
    // The door moves at 1.5 of its travel a second, fully open in two thirds of a second, and the
    // clamp ends it exactly on the goal.
    m.door += std::clamp(goal - m.door, -dt * 1.5f, dt * 1.5f);
}

void Renderer::emitModel(GameObject& o, const Model& model, const Mat4& base, Vec3 size, const Rgba& body, Emit& e) {
    const Motion& mo = motion(o);
    // The sign of the local x tells which side the door is on, so that it moves away from the
    // body.
    const float side = o.localPosition().x >= 0 ? 1.0f : -1.0f;
    for (const ModelPart& part : model.parts) {
        Rgba c = part.color == "body" ? body : parseColor(part.color);
        // This alpha sends glass to the clear list in emitMesh, whatever the part's colour says.
        if (part.role == "glass") c.a = 0.88f;
        Vec3 at = scale(part.at, size);
        const Vec3 sz = scale(part.size, size);
        if (part.role == "door") {
            // Out from the side, then back along it.
            at.x += side * mo.door * std::max(0.12f, size.x * 1.5f);
            at.z -= mo.door * size.z * 0.95f;
        }
        Mat4 m = base * translation(at);
        if (part.shape == "wheel") {
            if (part.role == "steer") m = m * rotationAbout({0, 1, 0}, mo.steer);
            const float radius = std::max(0.05f, 0.5f * sz.y);
            m = m * rotationAbout({1, 0, 0}, std::fmod(mo.travelled / radius, 2 * kPi));
            // Read from the right: the cylinder is tipped so its axis lies along x, then sized, so
            // sz.x is the tyre's width and sz.y its diameter. Roll and steering come after, and
            // sizing later would skew them. The fmod keeps the angle small on long drives.
            m = m * scaling(drawable(sz)) * rotationAbout({0, 0, 1}, kPi / 2);
            emitMesh(e, "cylinder", m, c);
            // In the cylinder's own axes y is the axle, so the hub is narrower than the tyre but
            // stands out 4% wider. The spokes build on this matrix, stand out a little more, and
            // make the rolling visible.
            m = m * scaling({0.62f, 1.04f, 0.62f});
            emitMesh(e, "cylinder", m, Rgba{0.69f, 0.75f, 0.77f, 1});
            const Rgba spoke{0.27f, 0.35f, 0.39f, 1};
            emitMesh(e, "box", m * scaling({0.3f, 1.02f, 1.4f}), spoke);
            emitMesh(e, "box", m * scaling({1.4f, 1.02f, 0.3f}), spoke);
        } else {
            m = m * scaling(drawable(sz));
            if (!part.texture.empty() && pictures_.has(part.texture)) {
                GroundLook g;
                g.texture = part.texture;
                g.tileU = part.tileU;
                g.tileV = part.tileV;
                g.wall = true;
                emitTextured(e, part.shape, g, m, sz, c);
            } else {
                emitMesh(e, part.shape == "sphere" ? "lowsphere" : part.shape, m, c);
            }
        }
    }
}

namespace {
// A repeatable scatter for particle number i.
float scatter(uint64_t seed, int i, int k) {
    // Unsigned overflow wraps, so the same seed, i and k give the same value from 0 up to but not
    // including 1. Particles can thus be worked out from the time alone, with nothing stored
    // between frames.
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(i) * 0xBF58476D1CE4E5B9ull +
                 static_cast<uint64_t>(k) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    x *= 0xD6E8FEB86AD8D8E5ull;
    x ^= x >> 29;
    return static_cast<float>(x % 10007) / 10007.0f;
}
} // namespace

void Renderer::emitParticles(GameObject& o, Vec3 size, const Rgba& color, float time, Vec3 eye, Emit& e) {
    if (o.looks().shape.empty()) {
        // A shape-less system named for snow is weather falling round the eye; others have nothing to show.
        std::string name = o.name();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (name.find("snow") == std::string::npos) return;
        constexpr int flakes = 600;
        constexpr float span = 40;
        for (int i = 0; i < flakes; ++i) {
            float x = scatter(7, i, 0) * span, z = scatter(7, i, 1) * span;
            float y = std::fmod(scatter(7, i, 2) * span - time * (1.2f + scatter(7, i, 3)), span);
            if (y < 0) y += span;
            // Wraps the flake round the eye while keeping its place in the world: x 10 lands at
            // -10 with the eye at 3 (offset 7) and at 4 (offset 6). The added spans keep fmod's
            // input positive, as it would otherwise return a negative offset.
            x = std::fmod(x - eye.x + span * 1000, span);
            z = std::fmod(z - eye.z + span * 1000, span);
            const Vec3 at{eye.x + x - span / 2 + 0.6f * std::sin(time + static_cast<float>(i)), eye.y + y - span / 3,
                          eye.z + z - span / 2};
            e.dist = (at - eye).length();
            emitMesh(e, "lowsphere", translation(at) * scaling({0.07f, 0.07f, 0.07f}), Rgba{1, 1, 1, 0.9f}, false, 0,
                     nullptr, nullptr, 0, true);
        }
        return;
    }
    // A burst: bits thrown out from the middle of the box, fading as they go.
    constexpr int bits = 20;
    constexpr float life = 1.1f;
    const Vec3 c = o.position();
    const float bit = std::max(0.08f, std::min({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) * 0.14f);
    const uint64_t seed = o.id().serial;
    for (int i = 0; i < bits; ++i) {
        // Age runs from 0 to 1 and starts over, each bit with its own offset, so the burst goes on
        // without a common beat.
        const float age = std::fmod(time + scatter(seed, i, 0) * life, life) / life;
        Vec3 d{scatter(seed, i, 1) - 0.5f, scatter(seed, i, 2) - 0.2f, scatter(seed, i, 3) - 0.5f};
        const Vec3 at = c + scale(d, size) * (0.3f + 1.2f * age);
        const float k = bit * (1 - 0.6f * age);
        // The added 0.5 keeps the axis's y at 0.3 or more, so it can't have zero length.
        const Mat4 m = translation(at) *
                       rotationAbout({d.x, d.y + 0.5f, d.z}, (360 * age + 90 * static_cast<float>(i)) * kPi / 180) *
                       scaling({k, k, k});
        emitMesh(e, "box", m,
                 Rgba{std::min(1.0f, color.r + 0.3f * (1 - age)), std::min(1.0f, color.g + 0.3f * (1 - age)),
                      std::min(1.0f, color.b + 0.2f), std::max(0.0f, color.a * (1 - age))},
                 false, 0, nullptr, nullptr, 0, true);
    }
}

void Renderer::emitShadowBlob(GameObject& o, Vec3 size, Emit& e) {
    const Vec3 p = o.position();
    const float h = std::fabs(size.y);
    // Lifted 0.03 off the object's base so the patch doesn't flicker against ground at the same
    // height.
    const float ground = p.y - h * 0.5f + 0.03f;
    const float shift = h * 0.35f;
    const Vec3 c{p.x - kSun.x / kSun.y * shift, ground, p.z - kSun.z / kSun.y * shift};
    // Wider than the object: one 2 across gets a patch 2.98 across.
    const float hx = std::fabs(size.x) * 0.62f + 0.25f, hz = std::fabs(size.z) * 0.62f + 0.25f;
    Item it;
    it.mesh = &meshes_.range("plane");
    const Mat4 m = translation(c) * rotationAbout({0, 1, 0}, yawOf(o)) * scaling({2 * hx, 1, 2 * hz});
    std::memcpy(it.inst.model, m.m, sizeof it.inst.model);
    const float s[4] = {1, 0, 0, 0.5f}, t[4] = {0, 0, 1, 0.5f};
    for (int i = 0; i < 4; ++i) {
        it.inst.color[i] = i == 3 ? 0.5f : 0.0f;
        it.inst.texS[i] = s[i];
        it.inst.texT[i] = t[i];
        it.inst.params[i] = i == 0 ? 1.0f : 0.0f;
    }
    it.texture = shadowBlob_;
    it.blend = true;
    it.cull = false;
    // Writing no depth keeps this transparent patch from hiding what is drawn later behind it.
    it.depthWrite = false;
    it.layer = 3;
    it.caster = false;
    it.dist = e.dist;
    blobs_.push_back(it);
}

} // namespace cw
