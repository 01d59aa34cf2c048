// bounds.MODE.LEVEL: in each open level family the coach is driven off in eight
// directions at full throttle; within 10 s it must be held by the level's edge or set
// back on the road, and never drop below the ground. Registered by name so CTest can
// run each family alone.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayDriver.h"
#include "app/AutoplayRun.h"
#include "app/HeadlessRunner.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"
#include "support/SceneLevels.h"
#include "world/PlayArea.h"

using namespace cw;

namespace {

constexpr double kFrame = 0.02;
constexpr double kLeadIn = 240;   // s the driver may take to get the coach rolling
constexpr double kDriveOff = 10;  // s at full throttle
constexpr float kGroundY = -1.0f; // the coach's origin rests 0.1 to 0.2 m below the ground's top
constexpr double kOutsideGrace = 0.1;  // s a coach may be outside before it is set back

struct Family {
    std::string mode;
    int level;  // 1-based, as CTest names it
};

// Every level of every mode, counted from the scenes as the autoplay tests are. Under the
// sanitizers, which cost ten times as much, the first level of each mode checks the memory;
// the plain build drives off every level.
std::vector<Family> families() {
#ifdef __SANITIZE_ADDRESS__
    constexpr bool kFirstOnly = true;
#else
    constexpr bool kFirstOnly = false;
#endif
    std::vector<Family> out;
    for (const cw::app::AutoplayMode& mode : cw::app::autoplayModes())
        for (int n = 1, count = kFirstOnly ? 1 : cwtest::modeLevels(mode.name); n <= count; ++n)
            out.push_back({mode.name, n});
    return out;
}

PlayArea* liveArea(World& w) {
    PlayArea* found = nullptr;
    w.forEachObject([&](GameObject& o) {
        if (found || !o.activeInHierarchy()) return;
        if (Ref<PlayArea> a = o.getComponent<PlayArea>()) found = a.get();
    });
    return found;
}

GameObject* coachOf(PlayArea& area) {
    for (int i = 0; i < area.vehicles.size(); ++i)
        if (GameObject* o = area.vehicles[i].get(); o && o->activeInHierarchy()) return o;
    return nullptr;
}

// One drive-off from a fresh start of the level, heading `turn` degrees off the coach's own.
void driveOff(const Family& f, float turn) {
    const app::AutoplayMode* mode = app::findAutoplayMode(f.mode);
    ASSERT_NE(mode, nullptr);
    std::ostringstream trace;
    app::RunnerConfig c;
    c.content = std::string(COACHWAY_SOURCE_DIR) + "/content";
    c.frame = kFrame;
    c.beforeScene = [&] { mode->choose(f.level - 1); };
    app::HeadlessRunner runner(c, trace);
    std::string error;
    ASSERT_TRUE(runner.start(mode->scene, error)) << error;
    World& w = runner.world();
    app::AutoplayDriver driver(w, 1);
    driver.setMode(mode->route);
    PlayArea* area = nullptr;
    GameObject* coach = nullptr;
    while (runner.now() < kLeadIn) {
        driver.beforeFrame();
        runner.step();
        area = liveArea(w);
        coach = area ? coachOf(*area) : nullptr;
        Ref<VehicleController> car = coach ? coach->getComponent<VehicleController>() : Ref<VehicleController>{};
        if (car && car->canControl && car->speed > 10) break;
    }
    driver.release();
    ASSERT_TRUE(area && coach) << "no play area or coach in " << f.mode << " level " << f.level;
    ASSERT_LT(runner.now(), kLeadIn) << "the coach never got rolling\n" << trace.str();

    ObjectRef coachRef(coach);
    Ref<PlayArea> areaRef(area);
    coach->setRotation(Quat::euler(0, coach->eulerAngles().y + turn, 0));
    if (Ref<Rigidbody> body = coach->getComponent<Rigidbody>()) body->velocity = body->angularVelocity = Vec3{};
    w.services().input.throttle = 1;
    const int before = area->setBacks;
    double outside = 0, lowest = 1e9;
    for (double end = runner.now() + kDriveOff; runner.now() < end;) {
        runner.step();
        if (!coachRef || !areaRef) break;  // the level ended and its scene went
        Vec3 p = coachRef->position();
        lowest = std::min(lowest, static_cast<double>(p.y));
        ASSERT_GE(p.y, kGroundY) << f.mode << " " << f.level << ", turned " << turn << ": below the ground at ("
                                 << p.x << ", " << p.z << ") after " << runner.now() << " s";
        outside = areaRef->contains(p) ? 0 : outside + kFrame;
        ASSERT_LE(outside, kOutsideGrace) << f.mode << " " << f.level << ", turned " << turn
                                          << ": outside the play area at (" << p.x << ", " << p.z << ")";
    }
    if (coachRef && areaRef) {
        EXPECT_TRUE(areaRef->contains(coachRef->position())) << "turned " << turn;
        ::testing::Test::RecordProperty("setBacks" + std::to_string(static_cast<int>(turn)), areaRef->setBacks - before);
    }
}

class BoundsDrive : public ::testing::Test {
public:
    explicit BoundsDrive(Family f) : f_(f) {}
    void TestBody() override {
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(f_.mode + " level " + std::to_string(f_.level) + ", turned " +
                         std::to_string(45 * k));
            driveOff(f_, 45.0f * static_cast<float>(k));
            if (HasFatalFailure()) return;
        }
    }

private:
    Family f_;
};

const bool registered = [] {
    for (const Family& f : families())
        ::testing::RegisterTest("bounds", (f.mode + "." + std::to_string(f.level)).c_str(), nullptr,
                                nullptr, __FILE__, __LINE__, [f]() -> ::testing::Test* { return new BoundsDrive(f); });
    return true;
}();

} // namespace
