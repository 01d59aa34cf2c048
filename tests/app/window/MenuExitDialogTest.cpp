// The main menu's quit question, asked by the back key, is on top of whatever menu
// screen is up: its buttons take the press there, and nothing of the screen under it
// does. (Drawn under a panel, it stayed unseen and sprang up once that panel closed.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Scenario.h"
#include "app/window/UiStack.h"

namespace {

using namespace cw;

struct ScreenCase {
    const char* what;
    const char* reach;  // replay lines that bring the screen up
    const char* under;  // a button of that screen, under the dialog
};

class MenuExitDialog : public ::testing::TestWithParam<ScreenCase> {};

int layerAt(const UiStack& stack, const std::string& path) {
    for (size_t i = 0; i < stack.layers().size(); ++i)
        if (stack.layers()[i].path == path) return static_cast<int>(i);
    return -1;
}

TEST_P(MenuExitDialog, TheBackKeyShowsItOnTop) {
    const ScreenCase& c = GetParam();
    app::RunnerConfig config;
    config.content = COACHWAY_CONTENT_DIR;
    const std::string text = std::string("scene MainMenu\nstore fresh\n"
                                         "wait-until shown /Canvas/MainMenuPanel/PlayButton within 12\nwait 0.1\n") +
                             c.reach + "key back\nwait 0.1\nexpect shown /Canvas/ExitDialog\n";
    scenario::ParseResult parsed = scenario::parseScenario(text, "exit.scn", ".");
    ASSERT_TRUE(parsed.scenario) << (parsed.errors.empty() ? "" : parsed.errors.front());
    std::ostringstream out;
    app::HeadlessRunner runner(config, out);
    std::string error;
    ASSERT_TRUE(runner.start("MainMenu", error)) << error;
    ASSERT_EQ(runner.play(*parsed.scenario), 0) << out.str();

    const UiStack stack = UiStack::of(runner.world());
    for (const char* button : {"/Canvas/ExitDialog/Box/Yes", "/Canvas/ExitDialog/Box/No"}) {
        const int i = layerAt(stack, button);
        ASSERT_GE(i, 0) << button;
        const ControlRect& r = stack.layers()[static_cast<size_t>(i)].rect;
        EXPECT_EQ(stack.hitAt(r.x + r.w / 2, r.y + r.h / 2), i) << c.what << ": " << button << " is covered";
    }
    const int under = layerAt(stack, c.under);
    ASSERT_GE(under, 0) << c.under;
    const ControlRect& r = stack.layers()[static_cast<size_t>(under)].rect;
    EXPECT_NE(stack.hitAt(r.x + r.w / 2, r.y + r.h / 2), under) << c.what << ": " << c.under << " still takes presses";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MenuExitDialog,
    ::testing::Values(
        ScreenCase{"how to play", "", "/Canvas/InstructionPanel/Box/OkButton"},
        ScreenCase{"profile", "press /Canvas/InstructionPanel/Box/OkButton\n",
                   "/Canvas/ProfilePanel/ProfileForm/NextButton"},
        ScreenCase{"settings",
                   "press /Canvas/InstructionPanel/Box/OkButton\npress /Canvas/ProfilePanel/ProfileForm/NextButton\n"
                   "wait 1\npress /Canvas/MainMenuPanel/SettingsButton\nwait 0.5\n",
                   "/Canvas/SettingsPanel/SaveButton"}),
    [](const ::testing::TestParamInfo<ScreenCase>& p) {
        std::string n = p.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

} // namespace
