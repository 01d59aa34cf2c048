// A second finger presses the UI's buttons while the first holds a pedal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/FingerButtons.h"
#include "app/window/UiFixture.h"
#include "platform/Services.h"

namespace {

using namespace cw;
using F = FingerButtons::Finger;

struct Fingers {
    RecordingServices rec;
    World world{rec.services()};
    FingerButtons buttons;
    std::vector<std::string> actions;

    Fingers() {
        rec.input.playerAction = [this](const char* action, const std::string& path, float) {
            actions.push_back(std::string(action) + " " + path);
        };
        world.scenes().registerScene("Drive", [](World& w) {
            cwtest::UiFixture ui{w};
            ui.button("Gas", {1100, 500, 150, 200});
            ui.button("Pause", {20, 20, 100, 100});
            ui.button("Horn", {200, 20, 100, 100});
            ui.panel("Veil", {0, 0, 1280, 720}, "#000000c0").setActive(false);
        });
        world.scenes().load("Drive");
        world.step(0.02f);
    }
    // One frame of fingers; what they did, in order.
    std::vector<std::string> frame(std::vector<F> fingers, int mouseSlot = 0) {
        std::vector<std::function<void()>> presses;
        buttons.frame(world, fingers, mouseSlot, presses);
        actions.clear();
        for (auto& p : presses) p();
        return actions;
    }
};

using Seen = std::vector<std::string>;

TEST(FingerButtons, ASecondFingerTapsAButtonWhileTheFirstHoldsThePedal) {
    Fingers t;
    const F gas{0, 1150, 600, true, false};
    EXPECT_EQ(t.frame({gas, {1, 60, 60, true, true}}), (Seen{"down /Pause"}));
    EXPECT_EQ(t.frame({gas, {1, 62, 58, true, false}}), Seen{});  // held, moved a little on it
    EXPECT_EQ(t.frame({gas, {1, 62, 58, false, false}}), (Seen{"up /Pause", "press /Pause"}));
    EXPECT_FALSE(t.buttons.holding());
    // Down and up between two frames is a tap all the same.
    EXPECT_EQ(t.frame({gas, {2, 250, 60, false, true}}), (Seen{"down /Horn", "up /Horn", "press /Horn"}));
}

TEST(FingerButtons, LeavesTheMouseFingerThePedalsAndWhatIsNotAButton) {
    Fingers t;
    struct Case {
        const char* what;
        F finger;
        int mouseSlot;
    } cases[] = {
        {"the finger the pretend mouse follows: the UI presses it", {0, 60, 60, true, true}, 0},
        {"a pedal: the driving controls hold it", {1, 1150, 600, true, true}, 0},
        {"empty screen", {1, 640, 360, true, true}, 0},
        {"a finger that was already down", {1, 60, 60, true, false}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.frame({c.finger}, c.mouseSlot), Seen{}) << c.what;
        EXPECT_FALSE(t.buttons.holding()) << c.what;
    }
    // With no finger followed (it lifted), a new one presses.
    EXPECT_EQ(t.frame({{3, 60, 60, true, true}}, -1), (Seen{"down /Pause"}));
}

TEST(FingerButtons, LetsGoWithoutAClickWhenTheFingerSlidesOffOrAPanelCovers) {
    Fingers t;
    t.frame({{1, 60, 60, true, true}});
    EXPECT_EQ(t.frame({{1, 400, 400, true, false}}), (Seen{"up /Pause"}));  // slid off
    EXPECT_EQ(t.frame({{1, 400, 400, false, false}}), Seen{});
    t.frame({{2, 250, 60, true, true}});
    t.world.find("/Veil")->setActive(true);
    EXPECT_EQ(t.frame({{2, 250, 60, false, false}}), (Seen{"up /Horn"}));  // covered: no click
    t.frame({{4, 60, 60, true, true}});
    EXPECT_EQ(t.frame({}), Seen{});  // the veil holds the screen: nothing was pressed
    t.world.find("/Veil")->setActive(false);
    t.frame({{5, 60, 60, true, true}});
    EXPECT_EQ(t.frame({}), (Seen{"up /Pause"}));  // the finger went unseen: let go
}

} // namespace
