/*
 * Runs small scenes on the Bullet physics and checks which contacts scripts hear of and where
 * bodies end up. A test describes its scene with the shared helpers, and PhysicsWorld loads it and
 * runs one step. The test then sets input or changes objects, runs for a while and reads the
 * contact logs. Changes reach the physics in a step, so a step has to come between a change and
 * its check. Many expected positions follow from the sizes in the helpers, so changing those sizes
 * means working the numbers out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/Physics.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// One callback as it was heard. The tag is copied as text, so it can still be read after the other
// object is gone.
struct Contact {
    std::string kind;  // "enter", "stay", "exit", "hit"
    std::string tag;   // the other object's tag
    long long frame;
};

// While set, receives the contacts of all logs in one list. A log dies with its scene, so this is
// the way to see what was reported during a scene change. It points to a local vector of a test,
// which has to set it back to null before that vector goes away.
std::vector<std::string>* gEveryContact = nullptr;

// Put on an object to record the contact callbacks that object receives, in order and with the
// frame number.
class PhysicsContactLog : public Script {
public:
    std::vector<Contact> seen;
    void onTriggerEnter(ObjectRef o) override { note("enter", o); }
    void onTriggerStay(ObjectRef o) override { note("stay", o); }
    void onTriggerExit(ObjectRef o) override { note("exit", o); }
    void onCollisionEnter(ObjectRef o) override { note("hit", o); }
    int count(const std::string& kind) const {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const Contact& c) { return c.kind == kind; }));
    }
    // The first contact of this kind; an empty one (frame -1) when there is none.
    const Contact& first(const std::string& kind) const {
        // Static, so the reference that is returned stays valid when no contact matches.
        static const Contact none{"", "", -1};
        for (auto& c : seen)
            if (c.kind == kind) return c;
        return none;
    }

private:
    // Keeps the other object's tag in this log, but writes this object's own name to the shared
    // list.
    void note(const char* kind, ObjectRef o) {
        seen.push_back({kind, o->tag(), time().frameCount});
        if (gEveryContact) gEveryContact->push_back(gameObject().name() + " " + kind);
    }
};
CW_REGISTER(PhysicsContactLog);

// Frames of 0.02 s: one fixed step each.
struct PhysicsWorld : TestWorld {
    explicit PhysicsWorld(std::function<void(World&)> build) {
        // The physics is set before the scene is loaded, so the scene's objects are created in a
        // world that already has it. The step at the end completes the load; a test therefore
        // starts with its scene built and one step behind it.
        world.setPhysics(makeBulletPhysics());
        world.scenes().registerScene("Test", std::move(build));
        world.scenes().load("Test");
        step();
    }
    // Through the handles' operators: a missing object or part is a stand-in, never null.
    GameObject& at(const std::string& path) { return *world.find(path); }
    PhysicsContactLog& log(const std::string& path) { return *at(path).getComponent<PhysicsContactLog>(); }
    Rigidbody& body(const std::string& path) { return *at(path).getComponent<Rigidbody>(); }
    VehicleController& car(const std::string& path) { return *at(path).getComponent<VehicleController>(); }
};

void ground(World& w) {
    GameObject& g = w.create("Ground");
    // The box is 1 thick and centered at -0.5, which puts its top at y = 0. It reaches 200 m from
    // the origin in x and z, far beyond any drive here.
    g.setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().size = {400, 1, 400};
}

// A bus resting on the ground at `at`, facing +z, engine running.
GameObject& bus(World& w, Vec3 at = {}, float drag = 0.01f) {
    GameObject& b = w.create("Bus");
    b.setTag("PlayerCar");
    b.setPosition(at);
    b.addComponent<Rigidbody>().drag = drag;
    BoxCollider& c = b.addComponent<BoxCollider>();
    c.size = {2, 2, 4};
    // The box is 2 high and centered 1 above the object, so the object's position is at the bottom
    // of the bus. Along z the bus reaches 2 m ahead of and 2 m behind that position.
    c.center = {0, 1, 0};
    b.addComponent<VehicleController>().startEngine();
    b.addComponent<PhysicsContactLog>();
    return b;
}

// A box centered on `at`, a trigger unless told otherwise, with a log of its own. At the default
// size it reaches 1.5 m each way along z. It has no Rigidbody, so it stays where it is put.
GameObject& volume(World& w, const std::string& name, const std::string& tag, Vec3 at, Vec3 size = {6, 4, 3},
                   bool trigger = true) {
    GameObject& v = w.create(name);
    v.setTag(tag);
    v.setPosition(at);
    BoxCollider& c = v.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    v.addComponent<PhysicsContactLog>();
    return v;
}

// Enter once, then a stay on every following step until a single exit.
void expectOneVisit(const PhysicsContactLog& log, const std::string& tag) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its next check.
    ASSERT_EQ(log.count("enter"), 1);
    ASSERT_EQ(log.count("exit"), 1);
    long long enter = log.first("enter").frame, exit = log.first("exit").frame;
    // Asks for at least one whole step between enter and exit, so there is a stay to check.
    ASSERT_GT(exit, enter + 1);
    std::vector<long long> stays;
    for (auto& c : log.seen) {
        // Landing on the ground is recorded in the same log and has nothing to do with the visit.
        if (c.kind == "hit") continue;
        EXPECT_EQ(c.tag, tag) << c.kind;
        if (c.kind == "stay") stays.push_back(c.frame);
    }
    // An enter in frame 10 and an exit in frame 15 need stays in frames 11, 12, 13 and 14, which
    // is 15 - 10 - 1 = 4. The loop then checks that none is missing or doubled.
    ASSERT_EQ(static_cast<long long>(stays.size()), exit - enter - 1);
    for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], enter + 1 + static_cast<long long>(i));
}

TEST(PhysicsTriggerTest, VehicleDrivenThroughVolumeEntersStaysAndExitsOnce) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w);
        volume(w, "Stop", "parking", {0, 1, 20});
    });
    t.rec.input.throttle = 1;
    t.run(5);
    // The volume ends at z = 21.5 and the tail of the bus is 2 m behind its position, so the bus
    // is clear from 23.5 on; 30 leaves room for the exit to be reported.
    ASSERT_GT(t.at("/Bus").position().z, 30) << "the bus drove past the volume";
    expectOneVisit(t.log("/Bus"), "parking");
    expectOneVisit(t.log("/Stop"), "PlayerCar");
    EXPECT_EQ(t.log("/Bus").count("hit"), 1) << "only the landing on the ground";
    EXPECT_EQ(t.warnings(), 0);
}

TEST(PhysicsTriggerTest, KinematicBodyKeepsStayingInVolume) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w, {0, 0, 10});
        // 8 m long around z = 10, so the volume reaches from 6 to 14 and holds the whole bus,
        // which spans 8 to 12.
        volume(w, "Stop", "parking", {0, 1, 10}, {6, 4, 8});
    });
    t.run(0.1);
    ASSERT_EQ(t.log("/Bus").count("enter"), 1);
    t.body("/Bus").isKinematic = true;
    int before = t.log("/Bus").count("stay");
    t.run(1);
    // One second is 50 steps of 0.02 s, with one stay in each, although the body is now kinematic
    // and does not move.
    EXPECT_EQ(t.log("/Bus").count("stay") - before, 50);
    EXPECT_EQ(t.log("/Bus").count("exit"), 0);
}

TEST(PhysicsTriggerTest, DisabledColliderReportsNothingAndLeavingByDisableExits) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w);
        volume(w, "Off", "Coin", {0, 1, 10}).getComponent<BoxCollider>()->setEnabled(false);
    });
    t.rec.input.throttle = 1;
    t.run(3);
    // The switched-off volume ends at z = 11.5, so the tail of the bus has passed it once the
    // position is beyond 13.5. Without this check, silence could simply mean the bus never got
    // there.
    ASSERT_GT(t.at("/Bus").position().z, 14);
    EXPECT_EQ(t.log("/Bus").count("enter") + t.log("/Bus").count("stay") + t.log("/Bus").count("exit"), 0);
    EXPECT_TRUE(t.log("/Off").seen.empty());

    // Park the bus inside, then switch the collider on and off.
    t.rec.input.throttle = 0;
    // Kinematic, so the bus stays where it is put and the collider's switch is the only thing that
    // changes.
    t.body("/Bus").isKinematic = true;
    t.at("/Bus").setPosition({0, 0, 10});
    t.step();
    BoxCollider& c = *t.at("/Off").getComponent<BoxCollider>().get();
    c.setEnabled(true);
    t.run(0.2);
    EXPECT_EQ(t.log("/Bus").count("enter"), 1);
    c.setEnabled(false);
    t.run(0.2);
    EXPECT_EQ(t.log("/Bus").count("exit"), 1);
    EXPECT_EQ(t.log("/Off").count("exit"), 1);
    // After the exit the log must stop growing: a stay or a second exit would show up as a larger
    // count.
    int seen = static_cast<int>(t.log("/Bus").seen.size());
    t.run(0.2);
    EXPECT_EQ(static_cast<int>(t.log("/Bus").seen.size()), seen);
}

TEST(PhysicsTriggerTest, InactiveObjectReportsNothingAndDeactivatingExits) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w);
        volume(w, "Hidden", "Coin", {0, 1, 10}).setActive(false);
        // Begins at z = 38.5. The check for no enter after the drive also relies on the bus, whose
        // front is 2 m ahead of its position, still being short of 36.5 by then.
        volume(w, "Shown", "Gift", {0, 1, 40});
    });
    t.rec.input.throttle = 1;
    t.run(3);
    ASSERT_GT(t.at("/Bus").position().z, 14);
    EXPECT_EQ(t.log("/Bus").count("enter"), 0);
    EXPECT_TRUE(t.log("/Hidden").seen.empty());

    t.rec.input.throttle = 0;
    t.body("/Bus").isKinematic = true;
    t.at("/Bus").setPosition({0, 0, 40});
    t.run(0.1);
    ASSERT_EQ(t.log("/Bus").count("enter"), 1);
    // Nothing moves apart here; the exit comes from the volume being switched off around the bus.
    t.at("/Shown").setActive(false);
    t.run(0.2);
    EXPECT_EQ(t.log("/Bus").count("exit"), 1);
    EXPECT_EQ(t.log("/Bus").seen.back().tag, "Gift");
    EXPECT_EQ(t.log("/Shown").count("exit"), 0) << "an inactive object hears nothing";
}

TEST(PhysicsTriggerTest, DestroyingVolumeOrItsColliderWhileInsideExitsOnce) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w, {0, 0, 10}).getComponent<Rigidbody>()->isKinematic = true;
        volume(w, "Stop", "parking", {0, 1, 10});
        // Two volumes in the same place, so the bus enters both at once and each can be removed in
        // a different way: one as a whole object, the other by its collider alone.
        volume(w, "Fuel", "filling", {0, 1, 10});
    });
    t.run(0.1);
    ASSERT_EQ(t.log("/Bus").count("enter"), 2);

    t.world.destroy(t.world.find("/Stop"));
    // A single step is enough both for the object to be gone and for the bus to have heard its
    // exit.
    t.step();
    EXPECT_FALSE(t.world.find("/Stop"));
    ASSERT_EQ(t.log("/Bus").count("exit"), 1);
    EXPECT_EQ(t.log("/Bus").first("exit").tag, "parking") << "the leaving object is still readable";

    // Only the collider is destroyed next. The object and its log live on, so unlike a destroyed
    // volume this one can be asked for its own exit.
    Ref<PhysicsContactLog> fuel = t.at("/Fuel").getComponent<PhysicsContactLog>();
    t.world.destroy(t.at("/Fuel").getComponent<BoxCollider>());
    t.run(0.2);
    EXPECT_EQ(t.log("/Bus").count("exit"), 2);
    EXPECT_EQ(fuel->count("exit"), 1);
    EXPECT_EQ(t.warnings(), 0);
}

TEST(PhysicsTriggerTest, SceneChangeReportsNoExits) {
    std::vector<std::string> every;
    gEveryContact = &every;
    {
        PhysicsWorld t([](World& w) {
            ground(w);
            bus(w, {0, 0, 10}).getComponent<Rigidbody>()->isKinematic = true;
            volume(w, "Stop", "parking", {0, 1, 10});
        });
        // Gets the bus inside the volume first; without an open contact there would be no exit to
        // hold back.
        t.run(0.1);
        t.world.scenes().registerScene("Empty", [](World&) {});
        // Drops the contacts of the normal run, so whatever is in the list afterwards came from
        // the scene change.
        every.clear();
        t.world.scenes().load("Empty");
        t.step();
        // The message is evaluated only when the check fails, that is when the list has an entry,
        // so front() is never called on an empty list.
        EXPECT_TRUE(every.empty()) << every.front();
        // Loads the first scene again, so that a contact is open once more when the world is torn
        // down.
        t.world.scenes().load("Test");
        t.run(0.1);
        every.clear();
    }
    EXPECT_TRUE(every.empty()) << "nor does tearing the world down";
    gEveryContact = nullptr;
}

TEST(PhysicsTriggerTest, ChildCollidersJoinTheirBodyAndReportToBoth) {
    PhysicsWorld t([](World& w) {
        ground(w);
        GameObject& b = w.create("Bus");
        b.setTag("PlayerCar");
        b.addComponent<Rigidbody>().drag = 0.01f;
        b.addComponent<VehicleController>().startEngine();
        b.addComponent<PhysicsContactLog>();
        for (float z : {-1.0f, 1.0f}) {  // two halves of one body
            // Two boxes of length 2 centered at z = -1 and 1 cover the same 4 m as the single box
            // of the usual bus. The Rigidbody sits on the parent, which has no collider of its
            // own.
            GameObject& half = w.create(z < 0 ? "Rear" : "Front", b.ref());
            half.setTag("BusBody");
            half.setLocalPosition({0, 1, z});
            half.addComponent<BoxCollider>().size = {2, 2, 2};
            half.addComponent<PhysicsContactLog>();
        }
        // The collider sits 20 m ahead of its object.
        GameObject& v = volume(w, "Stop", "parking", {0, 1, 0});
        // Puts the collider at z = 18.5 to 21.5 while the object stays at the origin, where the
        // bus starts.
        v.getComponent<BoxCollider>()->center = {0, 0, 20};
    });
    t.rec.input.throttle = 1;
    t.run(0.5);
    EXPECT_EQ(t.log("/Bus").count("enter"), 0) << "the volume's object is here, its collider is not";
    t.run(4.5);
    GameObject& busObj = t.at("/Bus");
    ASSERT_GT(busObj.position().z, 30);
    EXPECT_NEAR(t.at("/Bus/Front").position().z - busObj.position().z, 1, 1e-3) << "the child rides with the body";
    EXPECT_NEAR(t.at("/Bus/Front").position().y, 1, 0.05) << "the body stands on its children's colliders";
    // The object with the body hears one visit, not one for each half, and each half hears its
    // own. The two halves pass the volume at different times, so the parent's contact has to last
    // from the first half's enter to the last half's exit.
    expectOneVisit(t.log("/Bus"), "parking");
    expectOneVisit(t.log("/Bus/Front"), "parking");
    expectOneVisit(t.log("/Bus/Rear"), "parking");
    const auto& seen = t.log("/Stop").seen;
    // Seen from the volume, the others are the objects that hold the colliders: Front and Rear are
    // reported, and the parent with the body is not.
    EXPECT_EQ(t.log("/Stop").count("enter"), 2) << "one per other object";
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const Contact& c) { return c.tag == "BusBody"; }));
}

TEST(PhysicsCollisionTest, HittingTaggedSolidReportsItsTagOnceAndStops) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w);
        // A solid wall standing on the ground, with its near face at z = 14.5.
        volume(w, "Wall", "Hurdle", {0, 1.5f, 15}, {10, 3, 1}, false);
    });
    t.rec.input.throttle = 1;
    t.run(4);
    const PhysicsContactLog& busLog = t.log("/Bus");
    // Counts by tag as well as kind, because touching the ground is recorded as a hit too.
    int hurdleHits = static_cast<int>(std::count_if(busLog.seen.begin(), busLog.seen.end(),
                                                    [](const Contact& c) { return c.kind == "hit" && c.tag == "Hurdle"; }));
    EXPECT_EQ(hurdleHits, 1) << "pushing against it is not a new collision";
    EXPECT_EQ(busLog.count("enter"), 0);
    ASSERT_EQ(t.log("/Wall").count("hit"), 1);
    EXPECT_EQ(t.log("/Wall").first("hit").tag, "PlayerCar");
    // The near face at 14.5 minus the 2 m from the bus's position to its front gives 12.5; 0.1 is
    // allowed for the contact.
    EXPECT_LT(t.at("/Bus").position().z, 15 - 0.5f - 2 + 0.1f) << "the wall holds the bus";
}

// Several drags are tried, since a large one must neither leave the bus creeping nor throw it
// about.
TEST(PhysicsBodyTest, HighDragBringsMovingVehicleToRest) {
    for (float drag : {8.0f, 10.0f, 50.0f, 100.0f}) {
        SCOPED_TRACE(drag);
        PhysicsWorld t([](World& w) {
            ground(w);
            bus(w);
        });
        // 30 km/h in metres per second, about 8.33. The controller's speed is in km/h, which is
        // why it is compared with 25 just after.
        t.body("/Bus").velocity = {0, 0, 30 / 3.6f};
        t.step();
        ASSERT_GT(t.car("/Bus").speed, 25);
        t.body("/Bus").drag = drag;
        t.run(2);
        EXPECT_LT(t.car("/Bus").speed, 1);
        // Speed alone could hide a slow slide, so the place is kept and compared a second later.
        float z = t.at("/Bus").position().z;
        t.run(1);
        EXPECT_LT(t.car("/Bus").speed, 1) << "and stays";
        EXPECT_NEAR(t.at("/Bus").position().z, z, 0.3);
    }
}

TEST(PhysicsBodyTest, LowDragVehicleRollsOn) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w, {}, 0.01f);
    });
    t.body("/Bus").velocity = {0, 0, 30 / 3.6f};
    t.run(1);
    EXPECT_GT(t.car("/Bus").speed, 25);
    // With no loss at all the bus would cover about 8.3 m in this second; more than 7 leaves a
    // little for drag.
    EXPECT_GT(t.at("/Bus").position().z, 7);
    EXPECT_NEAR(t.at("/Bus").position().y, 0, 0.05) << "on the ground";
}

TEST(PhysicsBodyTest, KinematicVehicleIgnoresInputUntilReleased) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w).getComponent<Rigidbody>()->isKinematic = true;
    });
    t.rec.input.throttle = 1;
    t.run(1);
    // The throttle is held the whole time. It must neither move the bus nor build up a speed that
    // would show after the release.
    EXPECT_NEAR(distance(t.at("/Bus").position(), Vec3{}), 0, 1e-4);
    EXPECT_EQ(t.car("/Bus").speed, 0);
    t.body("/Bus").isKinematic = false;
    t.run(1);
    EXPECT_GT(t.at("/Bus").position().z, 1);
}

TEST(PhysicsBodyTest, SettingPositionTeleportsTheBody) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w);
        // A kinematic body with a collider but no vehicle, for the second half of the test: it
        // gets to places only by being put there.
        GameObject& k = w.create("Lift");
        k.addComponent<Rigidbody>().isKinematic = true;
        k.addComponent<SphereCollider>();
        k.addComponent<PhysicsContactLog>();
        volume(w, "Stop", "parking", {50, 1, 50});
    });
    t.at("/Bus").setPosition({-30, 0, 5});
    t.body("/Bus").velocity = {0, 0, 10};
    t.step();
    Vec3 p = t.at("/Bus").position();
    EXPECT_NEAR(p.x, -30, 1e-3);
    // One step of 0.02 s at 10 m/s adds 0.2 to the new z of 5.
    EXPECT_NEAR(p.z, 5.2f, 0.05) << "and keeps its velocity from there";
    t.run(1);
    EXPECT_NEAR(t.at("/Bus").position().x, -30, 1e-3);

    // A kinematic body placed inside a volume is there for Bullet too.
    t.at("/Lift").setPosition({50, 1, 50});
    t.step();
    EXPECT_EQ(t.log("/Lift").count("enter"), 1);
    EXPECT_EQ(t.log("/Stop").count("enter"), 1);
}

TEST(PhysicsBodyTest, ShapesRestOnTheGroundAtTheirSize) {
    struct Case {
        // The resting height is the distance from the object's position to its lowest point: half
        // of the box's height of 3, the sphere's radius, and half of the capsule's height, which
        // includes its round ends. The scaled box keeps its default size and is doubled by the
        // object's scale, so it rests at 1.0.
        const char* name;
        std::function<void(GameObject&)> add;
        float restY;  // object height above the ground when resting
    };
    std::vector<Case> cases{
        {"box", [](GameObject& o) { o.addComponent<BoxCollider>().size = {1, 3, 1}; }, 1.5f},
        {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>().radius = 0.7f; }, 0.7f},
        {"capsule", [](GameObject& o) { o.addComponent<CapsuleCollider>().height = 3; }, 1.5f},
        {"scaled box", [](GameObject& o) { o.setLocalScale({1, 2, 1}); o.addComponent<BoxCollider>(); }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Captures the case by reference, which holds because the world is destroyed at the end of
        // each round, before the case.
        PhysicsWorld t([&](World& w) {
            ground(w);
            GameObject& o = w.create("Drop");
            o.setPosition({0, 5, 0});
            o.addComponent<Rigidbody>().mass = 10;
            c.add(o);
            GameObject& fixed = w.create("Fixed");
            // Off to the side, so the falling shape does not touch it.
            fixed.setPosition({5, 5, 0});
            fixed.addComponent<BoxCollider>();
        });
        t.run(3);
        EXPECT_NEAR(t.at("/Drop").position().y, c.restY, 0.05);
        EXPECT_NEAR(t.at("/Fixed").position().y, 5, 1e-6) << "a collider without a body does not move";
    }
}

} // namespace

// Colliders that stood still for many steps are not looked at again until something
// touches them; every kind of change must still reach Bullet on the next step.
TEST(PhysicsStillColliderTest, VolumeStillForASecondFollowsEveryChange) {
    struct Case {
        const char* what;
        std::function<void(PhysicsWorld&)> change;
    };
    // The volume has local z = 10 under a holder at z = 20, and each change brings it over the bus
    // at z = 10. Moving the holder to 0 gives 0 + 10; turning it round or mirroring it gives 20 -
    // 10; under /Near the local place is kept, which again gives 10. Grown to 44, the box reaches
    // back to 30 - 22 = 8, and a center of -20 gives 30 - 20.
    const std::vector<Case> cases{
        {"moved", [](PhysicsWorld& t) { t.at("/Holder/Stop").setPosition({0, 1, 10}); }},
        {"its parent moved", [](PhysicsWorld& t) { t.at("/Holder").setLocalPosition({0, 0, 0}); }},
        {"its parent turned", [](PhysicsWorld& t) { t.at("/Holder").setLocalEulerAngles({0, 180, 0}); }},
        {"its parent scaled", [](PhysicsWorld& t) { t.at("/Holder").setLocalScale({1, 1, -1}); }},
        {"given another parent", [](PhysicsWorld& t) { t.at("/Holder/Stop").setParent(t.world.find("/Near"), false); }},
        {"grown", [](PhysicsWorld& t) { t.at("/Holder/Stop").getComponent<BoxCollider>()->size = {6, 4, 44}; }},
        {"its center moved", [](PhysicsWorld& t) { t.at("/Holder/Stop").getComponent<BoxCollider>()->center = {0, 0, -20}; }},
        {"switched on", [](PhysicsWorld& t) {
             // The center moves and the collider goes off before any step runs, so the bus hears
             // nothing yet. After a step switched off, switching on must bring the collider in at
             // its new place.
             t.at("/Holder/Stop").getComponent<BoxCollider>()->center = {0, 0, -20};
             t.at("/Holder/Stop").getComponent<BoxCollider>()->setEnabled(false);
             t.step();
             t.at("/Holder/Stop").getComponent<BoxCollider>()->setEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld t([](World& w) {
            ground(w);
            bus(w, {0, 0, 10}).getComponent<Rigidbody>()->isKinematic = true;
            w.create("Holder").setPosition({0, 0, 20});
            GameObject& v = volume(w, "Stop", "parking", {0, 1, 30});
            // Keeps the volume at its world place of z = 30, which makes its local z 10; the cases
            // count on that.
            v.setParent(w.find("/Holder"), true);
            w.create("Near");
        });
        // One second is 50 steps without any change, enough for the volume to count as still.
        t.run(1);
        ASSERT_EQ(t.log("/Bus").count("enter"), 0) << "the volume starts 20 m away";
        c.change(t);
        t.run(0.1);
        EXPECT_EQ(t.log("/Bus").count("enter"), 1);
        EXPECT_EQ(t.log("/Bus").first("enter").tag, "parking");
    }
}

TEST(PhysicsStillColliderTest, StillTriggerWhoseParentGainsABodyReportsToIt) {
    PhysicsWorld t([](World& w) {
        ground(w);
        bus(w, {0, 0, 10}).getComponent<Rigidbody>()->isKinematic = true;
        GameObject& crate = w.create("Crate");
        crate.setTag("Crate");
        crate.setPosition({0, 1, 10});
        crate.addComponent<PhysicsContactLog>();
        GameObject& box = w.create("Box", crate.ref());
        box.setTag("Box");
        // The only collider here; the crate has none, so whatever the crate hears must come
        // through this child. Both are at the middle of the bus, so the contact exists from the
        // start.
        box.addComponent<BoxCollider>().isTrigger = true;
        box.addComponent<PhysicsContactLog>();
    });
    t.run(1);
    ASSERT_EQ(t.log("/Crate/Box").count("enter"), 1);
    ASSERT_EQ(t.log("/Crate").count("enter"), 0) << "without a body only the collider's own object hears";
    t.at("/Crate").addComponent<Rigidbody>().isKinematic = true;  // it will not move: nothing else tells
    t.run(0.1);
    EXPECT_EQ(t.log("/Crate").count("enter"), 1) << "the trigger now rides on the crate's body";
    EXPECT_EQ(t.log("/Crate").first("enter").tag, "PlayerCar");
}

// A script or a scenario writes a still collider's field directly: the very next step
// uses it, whichever way the value was written.
TEST(PhysicsStillColliderTest, FieldWrittenAtRunTimeCountsFromTheNextStep) {
    // Each case changes one thing, and the bus has to hear the expected contact in the single step
    // that follows.
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;  // the volume, 20 m from the bus or around it
        std::function<void(GameObject&)> change;
        const char* expected;                    // what the bus hears on the next step
    };
    auto box = [](Vec3 size, bool trigger) {
        // Captures by value, because the returned function runs long after this call's parameters
        // are gone.
        return [=](GameObject& v) {
            BoxCollider& c = v.addComponent<BoxCollider>();
            c.size = size;
            c.isTrigger = trigger;
        };
    };
    auto boxOf = [](GameObject& v) -> BoxCollider& { return *v.getComponent<BoxCollider>().get(); };
    // The volume's center is at z = 30 and the bus spans 8 to 12. A length of 44 reaches back to
    // 8, a length of 46 reaches 7 and holds the whole bus from the start, and a sphere of radius
    // 21 reaches 9. The case made solid starts as a trigger around the bus, so its change ends a
    // contact and an exit is expected.
    const std::vector<Case> cases{
        {"size", box({6, 4, 3}, true), [&](GameObject& v) { boxOf(v).size = {6, 4, 44}; }, "enter"},
        {"center", box({6, 4, 3}, true), [&](GameObject& v) { boxOf(v).center = {0, 0, -20}; }, "enter"},
        {"made a trigger", box({6, 4, 46}, false), [&](GameObject& v) { boxOf(v).isTrigger = true; }, "enter"},
        {"made solid", box({6, 4, 46}, true), [&](GameObject& v) { boxOf(v).isTrigger = false; }, "exit"},
        {"copied from another collider", box({6, 4, 3}, true),
         [&](GameObject& v) {
             // A collider that belongs to no object; only its size is taken over, by assigning one
             // field to the other.
             BoxCollider big;
             big.size = {6, 4, 44};
             boxOf(v).size = big.size;
         },
         "enter"},
        {"sphere radius", [](GameObject& v) { v.addComponent<SphereCollider>().isTrigger = true; },
         [](GameObject& v) { v.getComponent<SphereCollider>()->radius = 21; }, "enter"},
        {"capsule height",
         [](GameObject& v) {
             // Replaces the place given by the test: 30 m straight above the bus. A height of 62
             // then reaches down 31 m to y = -1, through the bus, whose top is at y = 2.
             v.setLocalPosition({0, 30, 10});
             v.addComponent<CapsuleCollider>().isTrigger = true;
         },
         [](GameObject& v) { v.getComponent<CapsuleCollider>()->height = 62; }, "enter"},
        {"through its registration, as a scenario sets it", box({6, 4, 3}, true),
         [&](GameObject& v) {
             // Writes through the registered address of the field instead of naming the member.
             // The cast is right only as long as a Vec3 lies at that address.
             BoxCollider& c = boxOf(v);
             *static_cast<Vec3*>(c.classInfo().field("size")->address(&c)) = Vec3{6, 4, 44};
         },
         "enter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld t([&](World& w) {
            ground(w);
            bus(w, {0, 0, 10}).getComponent<Rigidbody>()->isKinematic = true;
            GameObject& v = w.create("Stop");
            v.setTag("parking");
            v.setPosition({0, 1, 30});
            c.build(v);
        });
        t.run(1);
        // The case that starts around the bus already has an enter by now, so the check is for one
        // more contact of the expected kind and not for a total.
        const int before = t.log("/Bus").count(c.expected);
        ASSERT_EQ(t.log("/Bus").count("exit"), 0);
        c.change(t.at("/Stop"));
        // Exactly one step: a change that is noticed a step late fails here.
        t.step();
        const PhysicsContactLog& heard = t.log("/Bus");
        EXPECT_EQ(heard.count(c.expected), before + 1);
        // The check above does not stop the test, so an empty log can get this far, and back()
        // must not be called on it.
        if (heard.seen.empty()) continue;
        EXPECT_EQ(heard.seen.back().kind, c.expected);
        EXPECT_EQ(heard.seen.back().tag, "parking");
    }
}
