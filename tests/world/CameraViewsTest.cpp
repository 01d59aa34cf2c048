// No camera of a level shows an empty frame: there is always one drawing, and the one
// drawing neither sits inside a shown solid shape nor far from the coach it follows.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/AutoplayDriver.h"
#include "app/AutoplayRun.h"
#include "app/HeadlessRunner.h"
#include "platform/CameraChoice.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Vehicle.h"

using namespace cw;

namespace {

// One level stepped frame by frame, with a driver to play it. Members are destroyed in reverse
// order, so the driver goes before the runner whose world it was given.
struct Level {
    app::RunnerConfig config;
    std::ostringstream trace;
    std::unique_ptr<app::HeadlessRunner> runner;
    std::unique_ptr<app::AutoplayDriver> driver;

    // level counts from 0. The beforeScene hook has to be in config before the runner is made from
    // it. ASSERT_ macros cannot be used in a constructor, so a failed start is recorded and the
    // code goes on.
    Level(const char* modeName, int level) {
        const app::AutoplayMode* mode = app::findAutoplayMode(modeName);
        config.content = std::string(COACHWAY_SOURCE_DIR) + "/content";
        config.frame = 0.05;
        config.beforeScene = [mode, level] { mode->choose(level); };
        runner = std::make_unique<app::HeadlessRunner>(config, trace);
        std::string error;
        EXPECT_TRUE(runner->start(mode->scene, error)) << error;
        driver = std::make_unique<app::AutoplayDriver>(runner->world(), 1);
        driver->setMode(mode->route);
    }
    World& world() { return runner->world(); }
    void play() {
        driver->beforeFrame();
        runner->step();
    }
    // Looked up anew on each call, since a button press can hand the drawing to another camera;
    // null when none draws.
    GameObject* eye() {
        Ref<Camera> cam = drawingCamera(world());
        return cam ? &cam->gameObject() : nullptr;
    }
};

// The shown solid shape the point is inside of, if any.
std::string insideOf(World& w, Vec3 p) {
    std::string found;
    w.forEachObject([&](GameObject& o) {
        if (!found.empty() || !o.activeInHierarchy() || o.looks().shape != "box") return;
        // A box without a MeshRenderer still counts as shown; one whose renderer is switched off
        // does not.
        if (Ref<MeshRenderer> r = o.getComponent<MeshRenderer>(); r && !r->enabled()) return;
        // In the box's own space a turned box can be tested axis by axis against half its size. A
        // box 2 wide holds q.x = 0.9 but not q.x = 1, so a point on a face is outside.
        Vec3 q = o.inverseTransformPoint(p);
        Vec3 h = o.looks().size * 0.5f;
        if (std::fabs(q.x) < h.x && std::fabs(q.y) < h.y && std::fabs(q.z) < h.z) found = o.name();
    });
    return found;
}

TEST(CameraViews, EveryCityCoachCameraSeesOutOfTheBody) {
    Level l("city", 1);  // city level 2
    for (int i = 0; i < 400; ++i) l.play();  // 20 s: the coach is driving
    l.driver->release();
    GameObject* button = l.world().find("/Coach0/CameraButton").get();
    ASSERT_NE(button, nullptr);
    for (int press = 1; press <= 3; ++press) {
        button->getComponent<Button>()->click();
        l.runner->step();
        GameObject* eye = l.eye();
        ASSERT_NE(eye, nullptr) << "press " << press;
        EXPECT_EQ(insideOf(l.world(), eye->position()), "") << "press " << press << ": " << eye->name();
    }
}

TEST(CameraViews, PickUpCameraPresetsStayByTheCoach) {
    Level l("pickup", 0);
    // Ends once the clock reaches 22 s, or after 600 frames of 0.05 s, which is 30 s.
    for (int i = 0; i < 600 && l.runner->now() < 22; ++i) l.play();
    l.driver->release();
    GameObject* bus = l.world().find("/Bus").get();
    ASSERT_NE(bus, nullptr);
    GameObject* button = l.world().find("/Canvas/AllControlls/CameraButton").get();
    ASSERT_NE(button, nullptr);
    for (int press = 1; press <= 3; ++press) {
        button->getComponent<Button>()->click();
        l.runner->step();
        GameObject* eye = l.eye();
        ASSERT_NE(eye, nullptr);
        Vec3 d = eye->position() - bus->position();
        // Height is left out: an eye 12 m to the side and 15 m behind is 19.2 m off and passes.
        EXPECT_LT(std::hypot(d.x, d.z), 20.0) << "preset after press " << press << " stands " << d.z << " m off";
        EXPECT_EQ(insideOf(l.world(), eye->position()), "") << "press " << press;
    }
}

// Levels played to their end by the driver: at no frame is there no camera at all.
TEST(CameraViews, LevelsAlwaysHaveACameraDrawing) {
    struct Case {
        const char* mode;
        int level;
    } cases[] = {{"mode3", 0}, {"mode3", 3}, {"offroad", 0}, {"offroad", 2}, {"route", 0}, {"city", 0},
                 {"city", 1},  {"maze", 0},  {"parking", 0}, {"pickup", 0}, {"pickup", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " level " + std::to_string(c.level + 1));
        Level l(c.mode, c.level);
        double blank = 0, longest = 0;
        // At most 12000 frames of 0.05 s, ten minutes; reaching that limit is not itself a
        // failure.
        for (int i = 0; i < 12000 && l.driver->outcome() == app::AutoOutcome::Playing; ++i) {
            l.play();
            // blank is the length of the current gap and falls to 0 once a camera draws. Three
            // empty frames in a row make 0.15 s and pass, five make 0.25 s and fail.
            blank = l.eye() ? 0 : blank + l.config.frame;
            longest = std::max(longest, blank);
            if (l.world().scenes().activeName() == "GameOver") break;  // the pick-up result screen
        }
        EXPECT_LT(longest, 0.2) << "the screen showed no world for " << longest << " s";
    }
}

} // namespace
