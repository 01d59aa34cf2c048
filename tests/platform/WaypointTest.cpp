/*
 * Walks a PathFollower along points held by a PathContainer and checks where it goes, which way it
 * faces and how often it reports arrival. WalkWorld builds the path and the walker, and the walker
 * stays put until startMove() or onStart sets it going. On reaching the end the follower calls the
 * operation named "Arrived", which WaypointArrival counts. Walking at a constant speed makes
 * positions predictable from elapsed time, so most checks are plain distance sums.
 */
#include <gtest/gtest.h>

#include "platform/Physics.h"
#include "platform/TestWorld.h"
#include "platform/Waypoint.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Records both the number of calls and the walker's position at the latest one, so a test can tell
// a repeated call from one made too early.
class WaypointArrival : public Script {
public:
    int arrived = 0;
    Vec3 where;
    void Arrived() {
        ++arrived;
        where = gameObject().position();
    }
    // The follower knows its end operation only as a string, so the name given here has to match
    // the endOperation set in WalkWorld.
    static void describe(ClassBuilder<WaypointArrival>& c) { c.op("Arrived", &WaypointArrival::Arrived); }
};
CW_REGISTER(WaypointArrival);

// A walker at the origin and a path container; the scene is built with `points` as the
// container's children.
struct WalkWorld : TestWorld {
    WalkWorld(std::vector<Vec3> points, bool bullet, float speed = 2) {
        if (bullet) world.setPhysics(makeBulletPhysics());
        // Points and speed are captured by value, so the registered builder does not depend on the
        // constructor's arguments.
        world.scenes().registerScene("Walk", [points, speed](World& w) {
            GameObject& path = w.create("Path");
            path.addComponent<PathContainer>();
            // Children are created in the order of the points, which is the order they are walked
            // in. The container stays at the origin, so the given positions are also world
            // positions.
            for (size_t i = 0; i < points.size(); ++i) w.create("P" + std::to_string(i), path.ref()).setPosition(points[i]);
            GameObject& walker = w.create("Walker");
            PathFollower& f = walker.addComponent<PathFollower>();
            f.speed = speed;
            f.endOperation = "Arrived";
            f.setPath(path.getComponent<PathContainer>());
            walker.addComponent<WaypointArrival>();
        });
        world.scenes().load("Walk");
        step();
    }
    GameObject& walker() { return *world.find("/Walker").get(); }
    PathFollower& follower() { return *walker().getComponent<PathFollower>().get(); }
    int arrived() { return walker().getComponent<WaypointArrival>()->arrived; }
};

void expectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

// Both legs are 4 long and the speed is 2. After 1 s the walker is at z = 2; after 3 s it has
// covered 6, all of the first leg and 2 of the second, giving (2, 0, 4). The full 8 takes 4 s, so
// the run to 4.1 s ends just past arrival.
TEST(WaypointTest, FollowerWalksToTheLastPointFacingAheadAndCallsItsOperationOnce) {
    for (bool bullet : {false, true}) {
        SCOPED_TRACE(bullet ? "Bullet physics" : "no physics");
        WalkWorld t({{0, 0, 4}, {4, 0, 4}}, bullet);
        t.walker().addComponent<WaypointArrival>();  // a second listener on the same object
        t.follower().startMove();
        t.run(1);
        expectNear(t.walker().position(), {0, 0, 2}, "2 m/s along the first leg");
        EXPECT_NEAR(t.walker().eulerAngles().y, 0, 0.01);
        t.run(2);
        expectNear(t.walker().position(), {2, 0, 4}, "round the corner without losing pace");
        EXPECT_NEAR(t.walker().eulerAngles().y, 90, 0.01) << "facing its way";
        EXPECT_EQ(t.arrived(), 0);
        t.run(1.1);
        expectNear(t.walker().position(), {4, 0, 4}, "at the last point");
        EXPECT_FALSE(t.follower().moving());
        // Two idle seconds after the end would expose an operation that is called again on later
        // frames.
        t.run(2);
        for (auto& listener : t.walker().getComponents<WaypointArrival>()) {
            EXPECT_EQ(listener->arrived, 1);
            expectNear(listener->where, {4, 0, 4}, "called on arrival");
        }
        EXPECT_EQ(t.warnings(), 0);
    }
}

// A path with nothing to walk to still counts as finished: the operation is called once, within
// one step, and the walker does not move. Only a follower with no path at all logs a warning, and
// the count taken a second later shows it is not repeated.
TEST(WaypointTest, PathsWithoutUsablePointsEndAtOnce) {
    struct Case {
        const char* name;
        std::function<void(WalkWorld&)> setUp;
        int warnings;
    };
    std::vector<Case> cases{
        {"empty path", [](WalkWorld&) {}, 0},
        {"no path", [](WalkWorld& t) { t.follower().setPath({}); }, 1},
        {"points gone", [](WalkWorld& t) {
             PathContainer& p = *t.world.find("/Path")->getComponent<PathContainer>().get();
             GameObject& gone = t.world.create("Gone");
             // The list is not empty here; its single entry refers to an object destroyed on the
             // next line, so the follower has to cope with a dead reference.
             p.waypoints = {gone.ref()};
             t.world.destroy(gone.ref());
             t.step();
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkWorld t({}, true);
        c.setUp(t);
        t.follower().startMove();
        t.step();
        EXPECT_EQ(t.arrived(), 1);
        EXPECT_FALSE(t.follower().moving());
        t.run(1);
        EXPECT_EQ(t.arrived(), 1);
        expectNear(t.walker().position(), {}, "stays put");
        EXPECT_EQ(t.warnings(), c.warnings);
    }
}

// Following the child at z = 50 would pull the walker off the x axis. The listed point is 2 away,
// 1 s of walking, and the destroyed entry behind it neither blocks the arrival nor adds a second
// one.
TEST(WaypointTest, WaypointListOverridesChildrenAndSkipsMissingPoints) {
    WalkWorld t({{0, 0, 50}}, true);
    PathContainer& p = *t.world.find("/Path")->getComponent<PathContainer>().get();
    GameObject& a = t.world.create("A");
    a.setPosition({2, 0, 0});
    GameObject& gone = t.world.create("Gone");
    p.waypoints = {a.ref(), gone.ref()};
    t.world.destroy(gone.ref());
    t.follower().startMove();
    t.run(2);
    expectNear(t.walker().position(), {2, 0, 0}, "the listed point, not the child");
    EXPECT_EQ(t.arrived(), 1);
}

// The first second reaches z = 2 and the stopped second adds nothing. At time scale 0.5 the last
// two seconds count as one, adding 2 more: startMove() carries on from where the walker stands.
// The point at 10 is never reached, so arrival plays no part.
TEST(WaypointTest, StopHoldsAndStartResumesOnScaledTime) {
    WalkWorld t({{0, 0, 10}}, true);
    t.follower().startMove();
    t.run(1);
    t.follower().stop();
    t.run(1);
    expectNear(t.walker().position(), {0, 0, 2}, "stopped");
    t.world.time().timeScale = 0.5f;
    t.follower().startMove();
    t.run(2);
    expectNear(t.walker().position(), {0, 0, 4}, "half speed at half time scale");
}

TEST(WaypointTest, OnStartWalksWithoutBeingStarted) {
    WalkWorld t({{0, 0, 1}}, false);
    // Set after the scene has already stepped once, and still picked up. The point is 1 away, so
    // the walk takes 0.5 s of the second.
    t.follower().onStart = true;
    t.run(1);
    EXPECT_EQ(t.arrived(), 1);
    // The walker already stands on the path's last point, so if setting the path began another
    // walk, it would arrive within the second and raise the count to 2.
    t.follower().setPath(t.world.find("/Path")->getComponent<PathContainer>());
    t.run(1);
    EXPECT_EQ(t.arrived(), 1) << "onStart starts the first walk only";
}

} // namespace
