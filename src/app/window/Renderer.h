#pragma once
// Draws a world: 3D objects by their looks through the active camera, and UI
// widgets by their rectangles (1280 x 720 reference screen) with Dear ImGui.
#include <functional>
#include <vector>

namespace cw {

class World;

class Renderer {
public:
    // Draws the 3D scene into the current GL context.
    void drawScene(World& world, int width, int height);
    // Builds this frame's ImGui widgets. Presses are queued, not run, so the
    // world is not changed while it is being walked; run them with applyPresses.
    void drawUi(World& world, int width, int height);
    void applyPresses();

private:
    std::vector<std::function<void()>> presses_;
};

} // namespace cw
