#pragma once
// Triangle meshes for the scene: the primitive shapes, built once. Plain data
// (no GL), so the shapes are checked without a display; the renderer draws them.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace cw {

struct Mesh {
    std::vector<float> pos, nrm, uv;  // 3, 3, 2 floats per vertex; triangles
    std::vector<float> shade;         // per vertex: 1 lit in the open, lower near the ground (occlusion)
    bool closed = true;               // no face is seen from behind: those turned away may be left out
    int vertices() const { return static_cast<int>(pos.size() / 3); }
    // Triangles wind counter-clockwise seen from the side their normals face.
    void add(Vec3 p, Vec3 n, float u, float v);
    // Darkens vertices near the bottom of the unit shape: contact shadow.
    void occludeBottom(float strength);
};

// Unit shapes centred on the origin (size 1 on every axis); the cylinder's axis is y.
// An unknown shape is the box.
const Mesh& unitMesh(const std::string& shape);
// Every shape unitMesh knows by name.
const std::vector<std::string>& unitMeshNames();

} // namespace cw
