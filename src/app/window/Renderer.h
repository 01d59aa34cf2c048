#pragma once
// Draws a world: 3D objects by their looks (models of parts where the model
// table has one) through the camera that draws, under one sun with soft
// shadows and fog at the far clip, before the scene's sky; and UI widgets by
// their rectangles on the 1280 x 720 screen, kept 16:9 in any window, with
// Dear ImGui, pictures from content/pictures and a TrueType face.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/window/Fonts.h"
#include "app/window/Layout.h"
#include "app/window/Models.h"
#include "app/window/Pictures.h"
#include "platform/Components.h"
#include "platform/Math.h"

namespace cw {

struct Rgba {
    float r = 0.8f, g = 0.8f, b = 0.8f, a = 1.0f;
};

// "#rrggbb" or "#rrggbbaa"; anything else gives the fallback.
Rgba parseColor(const std::string& s, Rgba fallback = {});

class Camera;
class GameObject;
class LogService;
class World;

class Renderer {
public:
    // Needs the GL context; adds the fonts to ImGui, so before its first frame.
    Renderer(const std::filesystem::path& contentDir, LogService& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the 3D scene into the current GL context; `dt` moves wheels and doors.
    void drawScene(World& world, int width, int height, float dt);
    // Builds this frame's ImGui widgets. Presses are queued, not run, so the
    // world is not changed while it is being walked; run them with applyPresses.
    void drawUi(World& world, int width, int height);
    void applyPresses();

    // Objects drawn by the last drawScene (for the frame bench).
    int objectsDrawn() const { return drawn_; }

private:
    struct Motion {  // what the window remembers of a moving object between frames
        Vec3 lastPos;
        float lastYaw = 0, travelled = 0, steer = 0, door = 0;
        bool seen = false;
        DoorLatch latch;
    };
    void drawMesh(const std::string& shape, Rgba c, bool seeThrough = false);
    void drawSky(World& world, const GameObject& eye, const Camera& cam);
    // `again`: the same object drawn a second time this frame (its other half): nothing moves.
    void drawObject(World& world, GameObject& o, float dt, Vec3 eye, bool again = false);
    void drawModel(GameObject& o, const Model& m, Vec3 size, const Rgba& body, float dt);
    void drawTextured(const std::string& shape, const GroundLook& g, Vec3 size, const Rgba& color);
    void drawShadow(GameObject& o, Vec3 size);
    void drawParticles(GameObject& o, Vec3 size, const Rgba& color, float time, Vec3 eye);
    void updateMotion(GameObject& o, Vec3 size, float dt);
    Motion& motion(GameObject& o);
    const ModelChoice& choice(GameObject& o);

    Pictures pictures_;
    Fonts fonts_;
    Models models_;
    Letterbox box_;
    std::vector<std::function<void()>> presses_;
    std::vector<Ref<Button>> held_;  // pressed down and not yet let go
    std::map<uint64_t, Motion> motion_;
    std::map<uint64_t, ModelChoice> choices_;
    std::vector<std::pair<GameObject*, Vec3>> shadows_;  // this frame's, drawn after the solid objects
    std::string sceneName_;
    unsigned shadowTex_ = 0;
    int drawn_ = 0;
    bool cullBacks_ = true;  // off while the eye is inside the object drawn
};

} // namespace cw
