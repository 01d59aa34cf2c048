#pragma once
// Triangle meshes for the scene: the primitive shapes, built once and drawn from
// client-side arrays (fixed-function GL, so software GL stays quick).
#include <string>
#include <vector>

#include "platform/Math.h"

namespace cw {

struct Mesh {
    std::vector<float> pos, nrm, uv;  // 3, 3, 2 floats per vertex; triangles
    std::vector<float> shade;         // per vertex: 1 lit in the open, lower near the ground (occlusion)
    int vertices() const { return static_cast<int>(pos.size() / 3); }
    void add(Vec3 p, Vec3 n, float u, float v);
    // Darkens vertices near the bottom of the unit shape: contact shadow.
    void occludeBottom(float strength);
    // Draws with the current colour, matrix and texture state.
    void draw(float r, float g, float b, float a) const;
};

// Unit shapes centred on the origin (size 1 on every axis); the cylinder's axis is y.
const Mesh& unitMesh(const std::string& shape);

} // namespace cw
