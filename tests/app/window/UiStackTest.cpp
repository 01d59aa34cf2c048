// Where a press lands on a stack of panels and widgets, and when a panel takes the
// screen: the window presses through this, so a hidden or covered widget is never hit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/window/UiStack.h"
#include "platform/Services.h"
#include "app/window/UiFixture.h"

namespace {

using namespace cw;

constexpr float kFrame = 0.02f;

// Builds a new stack on every call, so a panel switched off between two calls is already gone in
// the second, without another world step. hitAt gives an index into layers(), negative when no
// widget takes the press.
std::string hitPath(World& w, float x, float y) {
    const UiStack s = UiStack::of(w);
    const int i = s.hitAt(x, y);
    return i < 0 ? "nothing" : s.layers()[static_cast<size_t>(i)].path;
}

TEST(UiStack, APressReachesOnlyTheTopWidgetUnderThePointer) {
    RecordingServices rec;
    World world{rec.services()};
    world.scenes().registerScene("Stack", [](World& w) {
        cwtest::UiFixture ui{w};
        // Rectangles are x, y, width, height, and what is created later lies on top. Under spans x
        // 100 to 300 and Over 250 to 450, so a press at x 280 is on both and goes to Over.
        ui.button("Under", {100, 100, 200, 100});
        ui.button("Over", {250, 100, 200, 100});                    // drawn later, overlapping
        ui.label(ui.rect("Caption", {100, 100, 100, 100}), "TEXT");  // a caption alone takes no press
        GameObject& card = ui.panel("Card", {500, 100, 300, 300}, "#1b2733ff");
        // A child's rectangle is in screen coordinates too, not relative to its parent: the press
        // at (540, 320) is inside this button as written.
        ui.button("OnCard", {520, 300, 100, 60}, "OK", &card);
        ui.button("AfterCard", {700, 150, 80, 80});
        GameObject& icon = ui.button("WithIcon", {100, 400, 160, 130});
        // An image that is a child of a button belongs to it and lets the press through, while a
        // panel that is no part of a button, like Card, stops it. The point (130, 430) is on the
        // lock and also inside the switched-off Hidden panel, so both must be passed over to reach
        // WithIcon.
        ui.panel("Lock", {120, 420, 40, 40}, "#ffffffff", &icon);
        ui.panel("Hidden", {100, 400, 300, 300}, "#000000ff").setActive(false);
        ui.panel("Clear", {900, 100, 200, 200}, "#00000000");
        ui.button("UnderClear", {950, 150, 60, 60});
        ui.button("Covered", {20, 620, 60, 60});
        // Half-transparent paint (alpha 80) still stops a press: Covered was created earlier and
        // lies wholly under this strip.
        ui.panel("Veil", {0, 600, 1280, 120}, "#00000080");
        ui.button("Dead", {1100, 400, 80, 80}).getComponent<Button>()->interactable = false;
    });
    world.scenes().load("Stack");
    world.step(kFrame);

    struct Case {
        const char* what;
        float x, y;
        const char* hit;
    } cases[] = {
        {"only the first button", 150, 180, "/Under"},
        {"where the later button lies over the first", 280, 150, "/Over"},
        {"a widget on a panel", 540, 320, "/Card/OnCard"},
        {"the panel itself", 520, 120, "nothing"},
        {"a widget drawn after the panel", 720, 170, "/AfterCard"},
        {"a button under a see-through veil", 40, 640, "nothing"},
        {"an icon on its button passes the press on", 130, 430, "/WithIcon"},
        {"a hidden panel stops nothing", 300, 500, "nothing"},
        {"a see-through rectangle stops nothing", 960, 160, "/UnderClear"},
        {"a button that cannot be pressed", 1120, 420, "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(hitPath(world, c.x, c.y), c.hit) << c.what;
}

TEST(UiStack, APanelDrawnOverAButtonStopsThePressAndAFullScreenOneIsModal) {
    RecordingServices rec;
    World world{rec.services()};
    world.scenes().registerScene("Pause", [](World& w) {
        cwtest::UiFixture ui{w};
        ui.button("GiveUp", {550, 390, 180, 60}, "GIVE UP");
        GameObject& pause = ui.panel("Pause", {0, 0, 1280, 720}, "#0000008c");
        // Resume is created after Card, under the same parent, so it lies above the card and can
        // be pressed. GiveUp, at x 550 to 730 and y 390 to 450, is behind both the card and the
        // full-screen panel.
        ui.panel("Card", {340, 140, 600, 440}, "#1b2733ff", &pause);
        ui.button("Resume", {360, 470, 180, 70}, "RESUME", &pause);
        // Created last, so it is on top of everything here. With no Image it must neither stop a
        // press nor make the stack modal, which the checks after the pause panel is hidden rely
        // on.
        ui.rect("Canvas", {0, 0, 1280, 720});  // a full-screen rectangle that draws nothing
    });
    world.scenes().load("Pause");
    world.step(kFrame);

    EXPECT_EQ(hitPath(world, 600, 420), "nothing");  // GIVE UP under the pause panel
    EXPECT_EQ(hitPath(world, 400, 500), "/Pause/Resume");
    EXPECT_TRUE(UiStack::of(world).modal());
    // Switching off the parent has to take Card with it; otherwise the card would still cover the
    // point (600, 420).
    world.find("/Pause")->setActive(false);
    EXPECT_EQ(hitPath(world, 600, 420), "/GiveUp");
    EXPECT_FALSE(UiStack::of(world).modal());
}

TEST(UiStack, TheWindowsControlsOfEachScheme) {
    const ControlLayout l;
    EXPECT_EQ(onScreenControls(l, ControlScheme::Buttons).size(), 5u);  // pedals, speedometer, arrows
    EXPECT_EQ(onScreenControls(l, ControlScheme::Wheel).size(), 4u);
    const auto tilt = onScreenControls(l, ControlScheme::Tilt);
    // Stops the test on a wrong count, because the next lines index entries 3 and 4. The order of
    // the list matters: the gauge comes before its label. y grows downwards, so the smaller y is
    // higher up.
    ASSERT_EQ(tilt.size(), 5u);
    EXPECT_FLOAT_EQ(tilt[3].rect.y, l.tilt.y);
    EXPECT_LT(tilt[4].rect.y, l.tilt.y);  // the label above the gauge
}

} // namespace

namespace {

// What the back key presses on a level's screen, built as the levels build theirs.
TEST(UiStack, TheBackKeyPausesALevelAndResumesIt) {
    struct Case {
        const char* what;
        std::function<void(cwtest::UiFixture&)> build;
        const char* pressed;  // the layer's path, or "nothing"
    };
    auto hud = [](cwtest::UiFixture& ui) {
        ui.button("Gas", {1160, 600, 100, 100}, "GO");
        ui.button("PauseButton", {20, 20, 100, 60}, "PAUSE");
    };
    // The return type is written out because a lambda's deduced type drops the reference, and
    // callers need the panel in the world itself as a parent.
    auto panel = [](cwtest::UiFixture& ui, const char* name) -> GameObject& {
        GameObject& p = ui.panel(name, {0, 0, 1280, 720}, "#0000008c");
        ui.panel("Card", {340, 140, 600, 440}, "#1b2733ff", &p);
        return p;
    };
    const Case cases[] = {
        {"driving", hud, "/PauseButton"},
        {"paused",
         [&](cwtest::UiFixture& ui) {
             hud(ui);
             // The panel and its card are made while the arguments are evaluated, before the
             // button, so the button ends up above the card.
             ui.button("ResumeButton", {360, 470, 180, 70}, "RESUME", &panel(ui, "PausePanel"));
         },
         "/PausePanel/ResumeButton"},
        {"the level is over: its panel covers the pause button",
         [&](cwtest::UiFixture& ui) {
             hud(ui);
             // The full-screen panel covers the pause button, and a NEXT button is not something
             // the back key may press, so nothing is left.
             ui.button("NextButton", {360, 470, 180, 70}, "NEXT", &panel(ui, "CompletePanel"));
         },
         "nothing"},
        {"a pause button that cannot be pressed",
         [](cwtest::UiFixture& ui) {
             ui.button("PauseButton", {20, 20, 100, 60}, "PAUSE").getComponent<Button>()->interactable = false;
         },
         "nothing"},
        {"a hidden resume button",
         [&](cwtest::UiFixture& ui) {
             hud(ui);
             GameObject& p = panel(ui, "PausePanel");
             ui.button("ResumeButton", {360, 470, 180, 70}, "RESUME", &p);
             // Only the parent is switched off, after the button was made. The resume button must
             // count as hidden through its parent, and the key falls back to the uncovered pause
             // button.
             p.setActive(false);
         },
         "/PauseButton"},
        {"a menu", [](cwtest::UiFixture& ui) { ui.button("BackButton", {16, 100, 120, 56}, "Back"); }, "nothing"},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps one case's widgets out of the next one's stack.
        RecordingServices rec;
        World world{rec.services()};
        world.scenes().registerScene("Level", [&](World& w) {
            cwtest::UiFixture ui{w};
            c.build(ui);
        });
        world.scenes().load("Level");
        world.step(kFrame);
        const UiStack s = UiStack::of(world);
        const int i = s.backButton();
        EXPECT_EQ(i < 0 ? std::string("nothing") : s.layers()[static_cast<size_t>(i)].path, c.pressed) << c.what;
    }
}

} // namespace

namespace {

// Where the window puts a plate under a caption: nothing painted behind its middle.
TEST(UiStack, ACaptionWithOnlyThe3DViewBehindItIsOverTheWorld) {
    RecordingServices rec;
    World world{rec.services()};
    world.scenes().registerScene("Hud", [](World& w) {
        cwtest::UiFixture ui{w};
        ui.label(ui.rect("Coins", {140, 20, 200, 50}), "00$", 30, "#ffd54f");
        GameObject& bar = ui.panel("ScoreBar", {500, 10, 280, 60}, "#000000aa");
        // The middle of this caption is (665, 40), inside ScoreBar, which spans x 500 to 780 and y
        // 10 to 70, so it has paint behind it.
        ui.label(ui.rect("Score", {630, 15, 70, 50}, &bar), "0", 30);
        ui.panel("Clear", {900, 10, 200, 60}, "#00000000");
        ui.label(ui.rect("OnClear", {920, 15, 160, 50}), "03:56", 30);
        GameObject& coin = ui.panel("Coin", {790, 12, 60, 60}, "#ffffffff");
        coin.getComponent<Image>()->sprite.name = "coin";
        // The coin is a sibling with the same rectangle, not a parent: what counts is what is
        // painted behind the caption, wherever it hangs in the tree.
        ui.label(ui.rect("OnCoin", {790, 12, 60, 60}), "5", 20);
        // Caption and background are on one object here, so a button's own paint counts as behind
        // its text.
        ui.button("Pause", {20, 20, 100, 60}, "PAUSE");
    });
    world.scenes().load("Hud");
    world.step(kFrame);
    const UiStack s = UiStack::of(world);
    auto over = [&](const std::string& path) {
        for (size_t i = 0; i < s.layers().size(); ++i)
            if (s.layers()[i].path == path) return s.overWorld(static_cast<int>(i));
        // A mistyped path fails the test here; the false returned alone would satisfy the
        // EXPECT_FALSE lines below.
        ADD_FAILURE() << path;
        return false;
    };
    EXPECT_TRUE(over("/Coins"));
    EXPECT_FALSE(over("/ScoreBar/Score"));
    EXPECT_TRUE(over("/OnClear"));  // a see-through panel paints nothing
    EXPECT_FALSE(over("/OnCoin"));
    EXPECT_FALSE(over("/Pause"));
}

} // namespace
