// The unit shapes: closed shapes wind every triangle outward, so the renderer
// may leave out the faces turned away without losing what shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/window/Meshes.h"

namespace {

using cw::Mesh;
using cw::Vec3;

// Positions lie flat, three floats to a vertex: vertex 4 is at 12, 13 and 14. The index must be
// below m.vertices().
Vec3 vertex(const Mesh& m, int i) {
    const auto k = static_cast<size_t>(i) * 3;
    return {m.pos[k], m.pos[k + 1], m.pos[k + 2]};
}

TEST(Meshes, EveryShapeWindsItsTrianglesOutwardAndStaysInTheUnitBox) {
    struct Case {
        std::string shape;
        bool closed;
    };
    const Case cases[] = {{"box", true},      {"cylinder", true}, {"cone", true},     {"sphere", true},
                          {"lowsphere", true}, {"capsule", true},  {"plane", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const Mesh& m = cw::unitMesh(c.shape);
        ASSERT_GT(m.vertices(), 0);
        // Triangles are not indexed; every three vertices in a row make one, so a remainder would
        // be a broken triangle.
        ASSERT_EQ(m.vertices() % 3, 0);
        EXPECT_EQ(m.closed, c.closed);
        int faces = 0, outward = 0;
        for (int t = 0; t < m.vertices(); t += 3) {
            const Vec3 a = vertex(m, t), b = vertex(m, t + 1), d = vertex(m, t + 2);
            // The cross product points to the side from which a, b, d run counterclockwise, and
            // its length is twice the triangle's area. A near-zero length therefore marks a sliver
            // whose direction means nothing.
            const Vec3 n = cw::cross(b - a, d - a);
            if (n.length() < 1e-7f) continue;  // the poles' slivers
            ++faces;
            // Outward: the winding's normal agrees with the normals given and points away from the middle.
            const Vec3 given = Vec3{m.nrm[static_cast<size_t>(t) * 3], m.nrm[static_cast<size_t>(t) * 3 + 1],
                                    m.nrm[static_cast<size_t>(t) * 3 + 2]} +
                               Vec3{m.nrm[static_cast<size_t>(t + 1) * 3], m.nrm[static_cast<size_t>(t + 1) * 3 + 1],
                                    m.nrm[static_cast<size_t>(t + 1) * 3 + 2]};
            const Vec3 middle = (a + b + d) * (1.0f / 3);
            // Pointing away from the origin is a fair test for the closed shapes, which surround
            // it; the open plane has no inside, so only its given normals are compared.
            if (cw::dot(n, given) > 0 && (!c.closed || cw::dot(n, middle) > 0)) ++outward;
        }
        EXPECT_GT(faces, 0);
        EXPECT_EQ(outward, faces);
        for (int i = 0; i < m.vertices(); ++i) {
            const Vec3 p = vertex(m, i);
            // Half a unit each way from the centre, with a little room for rounding.
            EXPECT_LE(std::fabs(p.x), 0.5001f);
            EXPECT_LE(std::fabs(p.y), 0.5001f);
            EXPECT_LE(std::fabs(p.z), 0.5001f);
        }
    }
}

// The renderer uploads every shape by these names once; a name it does not know draws the box.
TEST(Meshes, EveryNamedShapeIsListedOnceAndAnUnknownOneIsTheBox) {
    const std::vector<std::string>& names = cw::unitMeshNames();
    for (const char* shape : {"box", "plane", "cylinder", "cone", "sphere", "lowsphere", "capsule"})
        EXPECT_EQ(std::count(names.begin(), names.end(), shape), 1) << shape;
    for (const std::string& n : names) EXPECT_GT(cw::unitMesh(n).vertices(), 0) << n;
    EXPECT_EQ(&cw::unitMesh("hexagon"), &cw::unitMesh("box"));
}

TEST(Meshes, ContactShadeDarkensOnlyTheBottom) {
    const Mesh& box = cw::unitMesh("box");
    for (int i = 0; i < box.vertices(); ++i) {
        const float y = vertex(box, i).y, s = box.shade[static_cast<size_t>(i)];
        // A vertex at exactly y = 0 counts as bottom here and must be darkened.
        if (y > 0) EXPECT_FLOAT_EQ(s, 1.0f);
        else EXPECT_LT(s, 1.0f);
    }
    // Compares addresses: an unknown name must give the very same box mesh, not a copy of it.
    EXPECT_EQ(&cw::unitMesh("no such shape"), &box);
}

} // namespace
