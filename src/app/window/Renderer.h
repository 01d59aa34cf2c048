#pragma once
// Draws a world: 3D objects by their looks (models of parts where the model
// table has one) through the camera that draws, with shaders over vertex
// buffers: sun and sky light, sun shadows, fog and sky, at the quality level the
// game sets; and UI widgets by their rectangles on the 1280 x 720 screen, kept
// 16:9 in any window, with Dear ImGui, pictures from content/pictures and a TrueType face.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/window/Fonts.h"
#include "app/window/GlDraw.h"
#include "app/window/Layout.h"
#include "app/window/Models.h"
#include "app/window/RendererQuality.h"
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
struct Looks;
// Flat ground: drawn after everything standing on it.
bool isGroundLook(const Looks& l, const ModelChoice& c);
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
    // The back key was pressed: in a level it pauses, and on the pause panel resumes
    // (UiStack::backButton), queued with the frame's presses.
    void pressBackButton(World& world);

    // A level that wins over the game's own setting (for measuring and the reference pictures).
    void forceQuality(Quality q) { forced_ = q; forcedSet_ = true; }
    // FXAA where High would multisample, as on a framebuffer that cannot.
    void withoutMultisampling() { noMultisampling_ = true; }
    // The level the last drawScene drew at, and whether it drew a world (menus draw none).
    Quality quality() const { return quality_; }
    bool drewWorld() const { return drewWorld_; }

    // Objects drawn by the last drawScene (for the frame bench), and the draw calls they took.
    int objectsDrawn() const { return drawn_; }
    int drawCalls() const { return drawCalls_; }

    // One instance of a unit shape: 11 vec4 of per-instance attributes.
    struct Instance {
        float model[16];
        float color[4];   // linear and alpha
        float texS[4], texT[4];
        float params[4];  // x: unlit
        float normal[12];  // the inverse transpose of the model's 3x3, in three vec4 columns
    };
    // Batched by everything but the instance: mesh, texture and the GL state.
    struct Item {
        const gldraw::MeshBuffer::Range* mesh = nullptr;
        unsigned texture = 0;
        bool alphaTest = false, blend = false, cull = true, mirrored = false, caster = true, depthWrite = true;
        int layer = 0;
        int group = 0;  // solid: 0 standing, 1.. ground by layer; drawn in this order
        float dist = 0;
        Instance inst;
    };

private:
    struct Motion {  // what the window remembers of a moving object between frames
        Vec3 lastPos;
        float lastYaw = 0, travelled = 0, steer = 0, door = 0;
        bool seen = false;
        DoorLatch latch;
    };
    struct Target {  // an offscreen picture (lower resolution, multisampled, or for FXAA)
        GLuint fbo = 0, color = 0, depth = 0, texture = 0;
        int width = 0, height = 0, samples = 0;
    };
    struct Programs {
        GLuint scene[2][2][3][2] = {};  // textured, alpha test, cascades, faceted
        GLuint depth[2] = {};        // alpha test
        GLuint sky[2] = {};          // textured
        GLuint fxaa = 0, scale = 0;
    };
    // Where this frame's items go, and the world matrix being built.
    struct Emit {
        std::vector<Item>* solid;
        std::vector<Item>* clear;
        std::vector<Item>* casters;  // in none of the above: only its shadow is seen
        bool seen = true;
        float dist = 0;
        int group = 0;
        bool caster = true, clearObject = false;
    };

    void emitMesh(Emit& e, const std::string& shape, const gldraw::Mat4& m, Rgba c, bool seeThrough = false,
                  unsigned texture = 0, const float* s = nullptr, const float* t = nullptr, int layer = 0,
                  bool unlit = false);
    void emitObject(World& world, GameObject& o, float dt, Vec3 eye, Emit& e);
    void emitModel(GameObject& o, const Model& m, const gldraw::Mat4& at, Vec3 size, const Rgba& body, Emit& e);
    void emitTextured(Emit& e, const std::string& shape, const GroundLook& g, const gldraw::Mat4& m, Vec3 size,
                      const Rgba& color);
    void emitShadowBlob(GameObject& o, Vec3 size, Emit& e);
    void emitParticles(GameObject& o, Vec3 size, const Rgba& color, float time, Vec3 eye, Emit& e);
    void updateMotion(GameObject& o, Vec3 size, float dt);
    Motion& motion(GameObject& o);
    const ModelChoice& choice(GameObject& o);

    void setUpGl();
    GLint uniform(GLuint program, const char* name);  // looked up once per program
    void setVec3(GLuint program, const char* name, Vec3 v);
    GLuint sceneProgram(bool textured, bool alphaTest, int cascades, bool faceted);
    GLuint depthProgram(bool alphaTest);
    GLuint skyProgram(bool textured);
    void ensureTarget(Target& t, int w, int h, int samples, bool texture);
    void releaseTarget(Target& t);
    void ensureShadowMap(int size, int cascades);
    // Sorts solid items into batches (nearest batch first) and draws them instanced.
    void drawBatches(std::vector<Item>& items, bool ordered, bool shadowPass);
    void drawSky(World& world, const GameObject& eye, const Camera& cam);
    // The offscreen picture drawn over the view by a pass over the whole of it.
    void drawPicturePass(GLuint& program, const char* frag, const Target& from, int vx, int vy, int vw, int vh);

    Pictures pictures_;
    Fonts fonts_;
    Models models_;
    LogService& log_;
    Letterbox box_;
    std::vector<std::function<void()>> presses_;
    std::vector<Ref<Button>> held_;  // pressed down and not yet let go
    std::map<uint64_t, Motion> motion_;
    std::map<uint64_t, ModelChoice> choices_;
    std::string sceneName_;
    std::vector<Item> solid_, clear_, casters_, blobs_;
    std::vector<Instance> upload_;
    gldraw::MeshBuffer meshes_;
    std::map<std::pair<GLuint, std::string>, GLint> uniforms_;
    Programs programs_;
    GLuint vao_ = 0, emptyVao_ = 0, instances_ = 0, white_ = 0, shadowBlob_ = 0;
    GLuint samplers_[2] = {};  // the 3D view's textures: nearest mipmap (Low, Medium), between two (High)
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 0, shadowCascades_ = 0;
    Target low_, msaa_, fxaa_;
    int maxSamples_ = 0;
    bool programFailed_ = false;
    Quality quality_ = Quality::Medium, forced_ = Quality::Medium;
    bool forcedSet_ = false, noMultisampling_ = false, drewWorld_ = false;
    int drawn_ = 0, drawCalls_ = 0;
    bool cullBacks_ = true;  // off while the eye is inside the object drawn
    // This frame's shadow set-up, for the scene program.
    int cascades_ = 0;
    std::array<gldraw::Mat4, 2> shadowMat_{};
    std::array<float, 2> shadowEnd_{}, shadowOffset_{};
    std::array<float, 4> shadowCell_{};  // each cascade's lowest and highest x in the atlas
    gldraw::Mat4 viewProj_;
    Vec3 eyePos_;
    float fogStart_ = 0, fogEnd_ = 1;
    Rgba fogColor_;
};

} // namespace cw
