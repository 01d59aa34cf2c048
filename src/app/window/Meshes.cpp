/*
 * Builds the unit shapes as plain triangle lists, without an index buffer, and keeps them for the
 * rest of the program. The shape builders append vertices through Mesh::add; occludeBottom then
 * darkens some shapes, and reads the finished positions, so it has to come last. The first call of
 * unitMesh or unitMeshNames builds the whole table, and later calls hand out references into it.
 */
#include "app/window/Meshes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace cw {

namespace {

constexpr float kPi = 3.14159265f;

// The corners run counter-clockwise seen from the side n points to. n is stored as given, not
// worked out from them, so reversing the corners would turn the face against its own normal.
void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, float us = 1, float vs = 1) {
    m.add(a, n, 0, 0); m.add(b, n, us, 0); m.add(c, n, us, vs);
    m.add(a, n, 0, 0); m.add(c, n, us, vs); m.add(d, n, 0, vs);
}

Mesh box() {
    Mesh m;
    float h = 0.5f;
    quad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    quad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    quad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    quad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    quad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    quad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

Mesh plane() {
    Mesh m;
    m.closed = false;  // ground seen from above, signs from either side
    quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

// Round shapes about the y axis: `slice` gets each of the n slices by the outward
// directions of its two edges, in turn from +x towards +z.
template <class Slice>
void aroundY(int n, Slice slice) {
    for (int i = 0; i < n; ++i) {
        // With n = 20 the first slice spans 0 to 18 degrees. A slice's end uses the same
        // expression as the next one's start, so their shared edge has no gap.
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
        slice(Vec3{std::cos(a0), 0, std::sin(a0)}, Vec3{std::cos(a1), 0, std::sin(a1)});
    }
}

Mesh cylinder(int n = 20) {
    Mesh m;
    const Vec3 lo{0, -0.5f, 0}, hi{0, 0.5f, 0};
    aroundY(n, [&](Vec3 d0, Vec3 d1) {
        const Vec3 p0 = d0 * 0.5f, p1 = d1 * 0.5f;
        // The side's normals are radial, for smooth light round it; the caps repeat the rim points
        // with straight up or down normals, which keeps the rim a hard edge.
        m.add(p0 + lo, d0, 0, 0); m.add(p0 + hi, d0, 0, 1); m.add(p1 + hi, d1, 1, 1);
        m.add(p0 + lo, d0, 0, 0); m.add(p1 + hi, d1, 1, 1); m.add(p1 + lo, d1, 1, 0);
        m.add(hi, {0, 1, 0}, 0.5f, 0.5f); m.add(p1 + hi, {0, 1, 0}, 0, 0); m.add(p0 + hi, {0, 1, 0}, 1, 0);
        m.add(lo, {0, -1, 0}, 0.5f, 0.5f); m.add(p0 + lo, {0, -1, 0}, 0, 0); m.add(p1 + lo, {0, -1, 0}, 1, 0);
    });
    return m;
}

// Base at y = -0.5, tip at +0.5.
Mesh cone(int n = 16) {
    Mesh m;
    const Vec3 base{0, -0.5f, 0}, tip{0, 0.5f, 0};
    aroundY(n, [&](Vec3 d0, Vec3 d1) {
        const Vec3 p0 = d0 * 0.5f + base, p1 = d1 * 0.5f + base;
        // The side rises 1 while its radius shrinks by 0.5, so its normal leans up 0.5 for each 1
        // outward.
        const Vec3 n0 = (d0 + Vec3{0, 0.5f, 0}).normalized(), n1 = (d1 + Vec3{0, 0.5f, 0}).normalized();
        m.add(p0, n0, 0, 0); m.add(tip, (n0 + n1).normalized(), 0.5f, 1); m.add(p1, n1, 1, 0);
        m.add(base, {0, -1, 0}, 0.5f, 0.5f); m.add(p0, {0, -1, 0}, 1, 0); m.add(p1, {0, -1, 0}, 0, 0);
    });
    return m;
}

// A capsule is the sphere squashed to half height, its hemispheres pushed apart to the ends.
Mesh sphere(bool capsule, int rings = 12, int segs = 18) {
    Mesh m;
    const float half = capsule ? 0.25f : 0.0f;
    auto at = [&](int ring, int seg, Vec3& p, Vec3& n) {
        float th = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float ph = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segs);
        n = {std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        p = {n.x * 0.5f, n.y * (capsule ? 0.25f : 0.5f), n.z * 0.5f};
        // At a capsule's pole this gives 0.25 + 0.25 = 0.5, so its height stays 1.
        p.y += n.y >= 0 ? half : -half;
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segs; ++j) {
            Vec3 p[4], n[4];
            at(i, j, p[0], n[0]); at(i + 1, j, p[1], n[1]); at(i + 1, j + 1, p[2], n[2]); at(i, j + 1, p[3], n[3]);
            // This order makes both triangles face outwards. At a pole two of the corners
            // coincide, so one of the two triangles has no area.
            const int order[6] = {0, 2, 1, 0, 3, 2};
            for (int k : order) m.add(p[k], n[k], 0, 0);
        }
    return m;
}

} // namespace

void Mesh::add(Vec3 p, Vec3 n, float u, float v) {
    pos.insert(pos.end(), {p.x, p.y, p.z});
    nrm.insert(nrm.end(), {n.x, n.y, n.z});
    uv.insert(uv.end(), {u, v});
    shade.push_back(1.0f);
}

void Mesh::occludeBottom(float strength) {
    // Overwrites the shade set before. The darkening fades out 0.4 above the bottom: strength 0.35
    // gives 0.65 at the bottom, 0.825 at height 0.2 and 1 from 0.4 up.
    for (size_t i = 0; i < shade.size(); ++i) {
        float y = pos[i * 3 + 1] + 0.5f;  // 0 at the bottom of the unit shape
        shade[i] = 1.0f - strength * std::max(0.0f, 1.0f - y * 2.5f);
    }
}

namespace {
const std::map<std::string, Mesh>& allMeshes() {
    static const std::map<std::string, Mesh> meshes = [] {
        std::map<std::string, Mesh> m;
        m["box"] = box();
        m["box"].occludeBottom(0.35f);
        m["plane"] = plane();
        m["cylinder"] = cylinder();
        m["cylinder"].occludeBottom(0.3f);
        m["cone"] = cone();
        m["cone"].occludeBottom(0.25f);
        m["sphere"] = sphere(false);
        m["lowsphere"] = sphere(false, 6, 10);  // for the many small round parts of models
        m["capsule"] = sphere(true);
        m["capsule"].occludeBottom(0.3f);
        return m;
    }();
    return meshes;
}
} // namespace

const std::vector<std::string>& unitMeshNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, mesh] : allMeshes()) n.push_back(name);
        return n;
    }();
    return names;
}

const Mesh& unitMesh(const std::string& shape) {
    const std::map<std::string, Mesh>& meshes = allMeshes();
    auto it = meshes.find(shape);
    // The fallback relies on the table holding "box": at() throws for a missing key.
    return it != meshes.end() ? it->second : meshes.at("box");
}

} // namespace cw
