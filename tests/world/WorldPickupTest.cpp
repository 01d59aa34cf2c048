/*
 * Sends trigger contacts by hand to a coin collector and to a checkpoint and checks what they
 * store, show, create or destroy. The stored count, the label and the active flags change during
 * the contact itself, while destroyed objects are gone after the next step(). Because of that gap,
 * both scripts are also tested with a second contact in the same frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/TestWorld.h"
#include "state/PrefStore.h"
#include "world/COINS.h"
#include "world/CheckpointsN.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

struct WorldCoinsTest : ::testing::Test {
    // Declared before the world, so it exists first and is destroyed last.
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    std::unique_ptr<TestWorld> t;
    void open() {
        t = std::make_unique<TestWorld>([](World& w) {
            auto& c = w.create("Bus").addComponent<COINS>();
            c.cashamount = &w.create("Label").addComponent<Text>();
            for (int i = 0; i < 3; ++i) w.create("Coin" + std::to_string(i)).setTag("cash");
            w.create("Fuel").setTag("fuel");
        });
    }
    std::string label() { return t->world.find("/Label")->getComponent<Text>()->text; }
    // The object with the script comes first, the one touching it second.
    void touch(const std::string& name) { t->world.sendTriggerEnter(t->world.find("/Bus"), t->world.find("/" + name)); }
};

TEST_F(WorldCoinsTest, WithoutKeyShowsZeroAndThreePickupsStore150) {
    open();
    EXPECT_EQ(label(), " 0");
    EXPECT_FALSE(PrefStore::HasKey("cash"));
    for (int i = 0; i < 3; ++i) {
        touch("Coin" + std::to_string(i));
        t->step();
    }
    EXPECT_EQ(PrefStore::GetInt("cash"), 150);
    EXPECT_EQ(label(), " 150");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(t->world.find("/Coin" + std::to_string(i))) << "coin destroyed";
}

TEST_F(WorldCoinsTest, StoredKeyIsTheStartingCount) {
    // Stored before open(), because the count is read as the world starts; one coin then adds 50.
    PrefStore::SetInt("cash", 200);
    open();
    EXPECT_EQ(label(), " 200");
    touch("Coin0");
    EXPECT_EQ(PrefStore::GetInt("cash"), 250);
    EXPECT_EQ(label(), " 250");
}

TEST_F(WorldCoinsTest, OtherTagsAndRepeatedContactsPayNothing) {
    open();
    touch("Fuel");
    EXPECT_FALSE(PrefStore::HasKey("cash"));
    EXPECT_TRUE(t->world.find("/Fuel"));
    // The same coin reported twice before it is gone at the end of the frame.
    touch("Coin0");
    // The coin can still be found until step(), but it must pay 50 once, not 100.
    touch("Coin0");
    t->step();
    EXPECT_EQ(PrefStore::GetInt("cash"), 50);
    EXPECT_EQ(label(), " 50");
}

struct WorldCheckpointTest : ::testing::Test {
    std::unique_ptr<TestWorld> t;
    void SetUp() override {
        t = std::make_unique<TestWorld>([](World& w) {
            GameObject& cp = w.create("Checkpoint");
            cp.setPosition({4, 0, 9});
            cp.setEulerAngles({0, 30, 0});
            w.create("Flag", cp.ref()).setActive(false);
            auto& c = cp.addComponent<CheckpointsN>();
            GameObject& next = w.create("Next");
            // Hidden like the flag, so the test can see the contact switch both on.
            next.setActive(false);
            c.second = next.ref();
            GameObject& chime = w.createTemplate("Chime");
            c.Sound = chime.ref();
            w.create("Car").setTag("Player");
            w.create("Traffic").setTag("AI");
        });
    }
    void touch(const std::string& name) {
        t->world.sendTriggerEnter(t->world.find("/Checkpoint"), t->world.find("/" + name));
    }
    int chimes() {
        int n = 0;
        // Matching the start of the name also finds copies whose name has something added. The
        // template itself is left out.
        t->world.forEachObject([&n](GameObject& o) { n += (o.name().rfind("Chime", 0) == 0 && !o.isTemplate()); });
        return n;
    }
};

TEST_F(WorldCheckpointTest, IgnoresAnythingButThePlayer) {
    touch("Traffic");
    t->step();
    EXPECT_TRUE(t->world.find("/Checkpoint"));
    EXPECT_FALSE(t->world.find("/Next")->activeSelf());
    EXPECT_EQ(chimes(), 0);
}

TEST_F(WorldCheckpointTest, PlayerPassesItOnce) {
    touch("Car");
    EXPECT_TRUE(t->world.find("/Next")->activeSelf());
    // Read before step(): the flag is a child of the checkpoint and cannot be found under this
    // path once that is destroyed.
    EXPECT_TRUE(t->world.find("/Checkpoint/Flag")->activeSelf());
    touch("Car");  // a second contact in the same frame
    t->step();
    EXPECT_FALSE(t->world.find("/Checkpoint"));
    EXPECT_EQ(chimes(), 1);
    ObjectRef copy;
    t->world.forEachObject([&copy](GameObject& o) {
        if (o.name().rfind("Chime", 0) == 0 && !o.isTemplate()) copy = o.ref();
    });
    // Ends the test here if no copy was found, since the next lines follow the reference.
    ASSERT_TRUE(copy);
    // The copy takes the checkpoint's place and its yaw of 30, and outlives it.
    EXPECT_NEAR(distance(copy->position(), Vec3{4, 0, 9}), 0.0f, 1e-4f);
    EXPECT_NEAR(copy->eulerAngles().y, 30.0f, 0.01f);
}

} // namespace
