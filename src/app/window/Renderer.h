#pragma once
// Draws a world: 3D objects by their looks (models of parts where the model
// table has one) through the camera that draws, under one sun with fog at the
// far clip; and UI widgets by their rectangles on the 1280 x 720 screen, kept
// 16:9 in any window, with Dear ImGui.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window/Fonts.h"
#include "app/window/Layout.h"
#include "app/window/Models.h"
#include "app/window/Pictures.h"
#include <cstdint>
#include "platform/Math.h"

namespace cw {

class GameObject;
class LogService;
class World;

class Renderer {
public:
    // Needs the GL context; loads the fonts into ImGui, so before its first frame.
    Renderer(const std::filesystem::path& contentDir, LogService& log);
    ~Renderer();

    // Draws the 3D scene into the current GL context; `dt` moves wheels and doors.
    void drawScene(World& world, int width, int height, float dt);
    // Builds this frame's ImGui widgets. Presses are queued, not run, so the
    // world is not changed while it is being walked; run them with applyPresses.
    void drawUi(World& world, int width, int height);
    void applyPresses();

private:
    struct Motion {  // what the window remembers of a moving object between frames
        Vec3 lastPos;
        float lastYaw = 0, roll = 0, steer = 0, door = 0;
        bool seen = false, open = false;
        std::map<std::string, bool> bools;
    };
    void drawObject(GameObject& o, float dt);
    void drawModel(GameObject& o, const Model& m, Vec3 size, const struct Rgba& body, float dt);
    void drawGround(GameObject& o, const GroundLook& g, Vec3 size, const struct Rgba& color);
    void drawShadow(GameObject& o, Vec3 size);
    Motion& motion(GameObject& o);
    unsigned texture(const std::string& name);

    Pictures pictures_;
    Fonts fonts_;
    Models models_;
    Letterbox box_;
    std::vector<std::function<void()>> presses_;
    std::map<uint64_t, Motion> motion_;
    std::map<uint64_t, ModelChoice> choices_;
    std::string sceneName_;
    unsigned shadowTex_ = 0;
};

} // namespace cw
