// The layout check on tiny screens built here: each fault it looks for, named by the
// widgets, and a sound screen passing.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window/LayoutCheck.h"
#include "app/window/UiFixture.h"
#include "platform/Services.h"
#include "platform/Vehicle.h"

namespace {

using namespace cw;

// Each layout test describes a tiny screen in a build function, which `faultsOf` turns into a
// scene in a fresh world, loads, steps once and hands to `checkLayout` with the settings from
// `rules`. The faults come back as plain text, so the tests either search them for expected
// wording or demand that there are none. Widgets created later count as drawn on top, so the order
// of calls inside a build function is part of what is tested. The last two tests need no world:
// they call `contrastRatio` and `fitText` directly.
constexpr float kFrame = 0.02f;

// `ends` lists the object paths of panels that finish a level, such as "/FailPanel"; with the
// default empty list no panel is named as one.
LayoutRules rules(std::vector<std::string> ends = {}) {
    LayoutRules r;
    r.measure = cwtest::roughMeasure;
    // Every picture name gets the same opaque white, so names such as "lock" need no image behind
    // them.
    r.picture = [](const std::string&) { return UiColour{1, 1, 1, 1}; };
    r.endPanels = std::move(ends);
    return r;
}

// The scene's lambda keeps `build` by reference, which holds because the scene is loaded and
// stepped before this function returns. The faults are returned as strings of their own, so they
// outlive the local world.
std::vector<std::string> faultsOf(const std::function<void(cwtest::UiFixture&)>& build,
                                  std::vector<std::string> ends = {}) {
    RecordingServices rec;
    World world{rec.services()};
    world.scenes().registerScene("Screen", [&](World& w) {
        cwtest::UiFixture ui{w};
        build(ui);
    });
    world.scenes().load("Screen");
    world.step(kFrame);
    return checkLayout(world, rules(std::move(ends)));
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

TEST(LayoutCheck, EachFaultIsFoundAndNamesTheWidgets) {
    struct Case {
        const char* what;
        std::function<void(cwtest::UiFixture&)> build;
        std::vector<std::string> ends;
        std::vector<const char*> said;  // each in one fault line
    };
    const Case cases[] = {
        {"two buttons on each other",
         [](cwtest::UiFixture& ui) {
             // Gas spans x 1140 to 1260 and Brake 1040 to 1160, so they share a strip 20 wide over
             // the full height of 80.
             ui.button("Gas", {1140, 600, 120, 80}, "GO");
             ui.button("Brake", {1040, 600, 120, 80}, "BRAKE");
         },
         {}, {"/Brake [1040, 600, 120, 80] overlaps widget /Gas"}},
        {"a panel over part of a button",
         [](cwtest::UiFixture& ui) {
             // The card reaches down to y = 580 and the button starts at 550, so the card, created
             // second, hides the upper 30 of the button's 56.
             ui.button("Exit", {490, 550, 300, 56}, "EXIT");
             ui.panel("ProfileCard", {390, 140, 500, 440}, "#22364aff");
         },
         {}, {"/ProfileCard [390, 140, 500, 440] lies over part of widget /Exit"}},
        {"a caption cut short",
         [](cwtest::UiFixture& ui) { ui.button("Scheme", {140, 600, 40, 60}, "BUTTONS"); },
         {}, {"caption \"BUTTONS\" of /Scheme", "does not fit"}},
        {"white digits on a white box",
         [](cwtest::UiFixture& ui) { ui.label(ui.panel("Clock", {560, 10, 160, 56}, "#ffffffff"), "2:40", 36); },
         {}, {"caption \"2:40\" of /Clock", "contrast 1.00:1"}},
        {"dark figures straight over the 3D view, on the window's plate",
         [](cwtest::UiFixture& ui) { ui.label(ui.rect("Coins", {140, 20, 200, 50}), "00$", 30, "#37474f"); },
         {}, {"caption \"00$\" of /Coins", "contrast"}},
        {"a gear indicator picture under the window's pedals",
         [](cwtest::UiFixture& ui) {
             // The window's own pedals show only for a player's vehicle that can be driven, so the
             // scene needs a tagged bus with its engine started before anything can be drawn over
             // the picture.
             GameObject& bus = ui.world.create("Bus");
             bus.setTag("PlayerCar");
             bus.addComponent<VehicleController>().startEngine();
             GameObject& drive = ui.panel("Drive", {1140, 540, 100, 150}, "#2e7d32dd");
             drive.getComponent<Image>()->sprite.name = "pedal_drive_on";
         },
         {}, {"the window's GAS (buttons) [1160, 600, 100, 100] is drawn over picture /Drive"}},
        {"a button off the bottom of the screen",
         [](cwtest::UiFixture& ui) { ui.button("Level11", {140, 560, 180, 170}, "11"); },
         {}, {"/Level11 [140, 560, 180, 170] runs off the 1280x720 screen"}},
        {"a number on its padlock",
         [](cwtest::UiFixture& ui) {
             // The padlock and the caption's box are both centred on x = 460, and the caption's y
             // range of 215 to 259 lies inside the lock's 200 to 260.
             GameObject& tile = ui.button("Level2", {380, 170, 160, 130});
             GameObject& lock = ui.panel("Lock", {435, 200, 50, 60}, "#f2a516ff", &tile);
             lock.getComponent<Image>()->sprite.name = "lock";
             ui.label(ui.rect("Caption", {380, 215, 160, 44}, &tile), "2", 40);
         },
         {}, {"caption \"2\" of /Level2/Caption", "is written over /Level2/Lock"}},
        {"a text field with nothing saying what it asks for",
         [](cwtest::UiFixture& ui) {
             GameObject& form = ui.panel("Form", {290, 120, 700, 480}, "#14202cff");
             ui.label(ui.rect("Title", {490, 136, 300, 44}, &form), "YOUR PROFILE", 34);  // a title, not the field's caption
             ui.rect("NameField", {480, 214, 460, 48}, &form).addComponent<InputField>();
             // This label ends 2 above CountryField but starts 14 below the end of NameField, so
             // it captions the second field and leaves the first without one.
             ui.label(ui.rect("CountryLabel", {480, 276, 110, 28}, &form), "Country", 22);
             ui.rect("CountryField", {480, 306, 460, 48}, &form).addComponent<InputField>();
         },
         {}, {"text field /Form/NameField [480, 214, 460, 48] has no caption"}},
        {"an end panel under another and the controls live",
         [](cwtest::UiFixture& ui) {
             // Gas starts at x = 1160, well right of both panels, which end at 940, so neither
             // covers it and it stays live.
             ui.button("Gas", {1160, 600, 100, 100}, "GO");
             GameObject& fail = ui.panel("FailPanel", {340, 140, 600, 440}, "#1b2733ff");
             ui.button("Restart", {450, 470, 180, 70}, "RESTART", &fail);
             ui.panel("PausePanel", {340, 140, 600, 440}, "#1b2733ff");
         },
         {"/FailPanel"},
         {"/PausePanel [340, 140, 600, 440] is drawn over /FailPanel",
          "widget /Gas [1160, 600, 100, 100] can still be pressed while /FailPanel shows"}},
    };
    for (const Case& c : cases) {
        const auto faults = faultsOf(c.build, c.ends);
        // Each text is searched for separately among all the faults, and further faults do not
        // fail the case, so a screen may break other rules as well.
        for (const char* said : c.said)
            EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                    [&](const std::string& f) { return f.find(said) != std::string::npos; }))
                << c.what << ": no fault says \"" << said << "\"; found:\n" << joined(faults);
    }
}

TEST(LayoutCheck, ASoundScreenPasses) {
    // A HUD with a modal result panel over it: dimmed backdrop, card, caption, buttons.
    const auto faults = faultsOf(
        [](cwtest::UiFixture& ui) {
            ui.button("Pause", {20, 20, 100, 60}, "PAUSE");
            ui.button("Gas", {1160, 600, 100, 100}, "GO", nullptr, "#1b5e20ff");
            ui.label(ui.panel("Clock", {560, 10, 160, 56}, "#000000ff"), "2:40", 36);
            // The backdrop fills the whole 1280x720 screen, covering Pause and Gas. That is the
            // difference from the FailPanel case above, where Gas lay outside the panel and could
            // still be pressed.
            GameObject& done = ui.panel("CompletePanel", {0, 0, 1280, 720}, "#0000008c");
            ui.panel("Card", {340, 140, 600, 440}, "#1b2733ff", &done);
            ui.label(ui.rect("Title", {340, 170, 600, 70}, &done), "LEVEL COMPLETE", 46, "#8bc34a");
            ui.button("Next", {360, 470, 180, 70}, "NEXT", &done, "#2e7d32ff");
            ui.button("Home", {740, 470, 180, 70}, "HOME", &done, "#3a6fb0ff");
        },
        {"/CompletePanel"});
    // Any fault at all fails here, so this catches a rule that begins to complain about good
    // layouts, which the substring search above would let through.
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(LayoutCheck, AFormWithCaptionsAboveOrLeftOfItsFieldsPasses) {
    const auto faults = faultsOf([](cwtest::UiFixture& ui) {
        GameObject& form = ui.panel("Form", {290, 120, 700, 480}, "#14202cff");
        // The name caption ends at x = 470, 10 left of its field and on the same row, while the
        // country caption sits 2 above its field; both placements must count.
        ui.label(ui.rect("NameLabel", {330, 200, 140, 48}, &form), "Name", 26);
        ui.rect("NameField", {480, 200, 460, 48}, &form).addComponent<InputField>();
        ui.label(ui.rect("CountryLabel", {480, 276, 110, 28}, &form), "Country", 22);
        ui.rect("CountryField", {480, 306, 460, 48}, &form).addComponent<InputField>();
    });
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(LayoutCheck, ContrastIsTheAccessibilityRatio) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so white on black
    // gives 1.05 / 0.05 = 21 and equal colours give 1.
    EXPECT_NEAR(contrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21.0f, 0.01f);
    EXPECT_NEAR(contrastRatio({1, 1, 1, 1}, {1, 1, 1, 1}), 1.0f, 0.01f);
    // White on the pick-up's old GO green falls short; on the darker one it passes.
    EXPECT_LT(contrastRatio({1, 1, 1, 1}, {0x43 / 255.0f, 0xa0 / 255.0f, 0x47 / 255.0f, 1}), 4.5f);
    // The lighter green comes to about 3.3:1 against white and this one to about 5.1:1, on either
    // side of the 4.5 limit.
    EXPECT_GT(contrastRatio({1, 1, 1, 1}, {0x2e / 255.0f, 0x7d / 255.0f, 0x32 / 255.0f, 1}), 4.5f);
}

TEST(LayoutCheck, TextIsFittedOnOneLineWrappedOrMadeSmaller) {
    // The inner lambda copies `text`, because it is called after the temporary string made from
    // `c.text` may be gone.
    auto measure = [](const std::string& text) {
        return [text](float size, float wrap) { return cwtest::roughMeasure(text, size, wrap); };
    };
    struct Case {
        const char* text;
        float size, w, h;
        bool fits, wraps;
        // The rough measure takes 0.6 of the size per character. CONTROL at 24 is 100.8 wide, so
        // fitting 80 takes 24 * 80 / 100.8, about 19. BUTTONS at 40 is 168 wide and would need
        // about 14 to fit 60, below the floor of 20, so it stays at 20 and is reported as not
        // fitting.
        float fittedSize;
    } cases[] = {
        {"GO", 24, 100, 40, true, false, 24},
        {"MORE ROADS TO EXPLORE", 24, 200, 100, true, true, 24},  // two lines of 24 in 100
        {"CONTROL", 24, 80, 40, true, false, 24 * 80 / (0.6f * 24 * 7)},
        {"BUTTONS", 40, 60, 60, false, false, 20},  // half size is the least
    };
    for (const Case& c : cases) {
        const FittedText f = fitText(measure(c.text), c.text, c.size, c.w, c.h);
        EXPECT_EQ(f.fits, c.fits) << c.text;
        // A wrap width above zero means the text was broken into lines; otherwise it stays on one.
        EXPECT_EQ(f.wrap > 0, c.wraps) << c.text;
        EXPECT_NEAR(f.size, c.fittedSize, 0.01f) << c.text;
    }
}

} // namespace
