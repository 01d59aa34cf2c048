// Operations that share a name: a replay's `call` picks the one taking as many
// arguments as the line gives (and, among those, the first the words fit).
#include <gtest/gtest.h>

#include <sstream>

#include "RunnerSupport.h"
#include "app/HeadlessRunner.h"
#include "platform/Script.h"

using namespace cw;
using namespace cw::app;
using namespace cwtest;

// Drives calls to same-named operations of a registered script through the scenario parser and the
// headless runner. The first test parses a replay, starts the runner and plays it, so the log
// shows which overload ran. The second stops at the parser: a line that no overload accepts is
// already an error there, before any scene is loaded.
class OverloadProbe : public Script {
public:
    void Pick() { print("pick none"); }
    void Pick(int n) { print("pick " + std::to_string(n)); }
    // Registered ahead of the string version. The word 7 would fit both, so this one wins by
    // order, while "seven" fails the int conversion and falls through to the text version.
    void Name(int n) { print("name int " + std::to_string(n)); }
    void Name(std::string s) { print("name text " + s); }
    // The casts are required: the address of an overloaded member function has no single type
    // until one signature is picked.
    static void describe(ClassBuilder<OverloadProbe>& c) {
        c.op("Pick", static_cast<void (OverloadProbe::*)()>(&OverloadProbe::Pick))
            .op("Pick", static_cast<void (OverloadProbe::*)(int)>(&OverloadProbe::Pick))
            .op("Name", static_cast<void (OverloadProbe::*)(int)>(&OverloadProbe::Name))
            .op("Name", static_cast<void (OverloadProbe::*)(std::string)>(&OverloadProbe::Name));
    }
};
CW_REGISTER(OverloadProbe);

namespace {

TEST(RunnerOverload, TheOverloadIsChosenByTheArgumentsGiven) {
    TempDir tmp;
    RunnerConfig config;
    config.content = fixture("overload");
    scenario::ParseResult parsed = scenario::parseScenario(
        "call /Manager OverloadProbe Pick\ncall /Manager OverloadProbe Pick 4\n"
        "call /Manager OverloadProbe Name 7\ncall /Manager OverloadProbe Name \"seven\"\n"
        "expect log-count \"pick none\" 1\nexpect log \"pick 4\"\nexpect log \"name int 7\"\nexpect log \"name text seven\"\n",
        "calls.scn", tmp.path());
    ASSERT_TRUE(parsed.scenario) << parsed.errors.front();
    std::ostringstream out;
    HeadlessRunner runner(config, out);
    std::string error;
    ASSERT_TRUE(runner.start("", error)) << error;
    EXPECT_EQ(runner.play(*parsed.scenario), 0) << out.str();
    // Only the four expect lines count as passed; the four calls succeed without adding to the
    // total.
    EXPECT_EQ(runner.passed(), 4);
}

TEST(RunnerOverload, ALineNoOverloadTakesSaysWhatEachTakes) {
    struct Case {
        std::string line, message;
    };
    // RunnerProbe is registered in RunnerPlayTest.cpp, so both files must be linked into the same
    // test program. "Pick x" has one candidate with one argument, so its message is about the
    // word; "Name" with none has no candidate and lists both.
    const Case cases[] = {
        {"call /M OverloadProbe Pick 1 2", "OverloadProbe.Pick takes no argument, or 1 argument (int); the line gives 2"},
        {"call /M OverloadProbe Pick x", "\"x\" is not a whole number (OverloadProbe.Pick takes an int)"},
        {"call /M OverloadProbe Name", "OverloadProbe.Name takes 1 argument (int), or 1 argument (string); the line gives 0"},
        {"call /M RunnerProbe Add", "missing int argument of RunnerProbe.Add"},
        {"call /M RunnerProbe Tick now", "RunnerProbe.Tick takes no argument; the line gives 1"},
        {"call /M OverloadProbe Drop", "OverloadProbe has no operation \"Drop\""},
        {"start-sequence /M RunnerProbe Later", "missing float argument of RunnerProbe.Later"},
    };
    for (const Case& c : cases) {
        scenario::ParseResult r = scenario::parseScenario("at 1\n" + c.line + "\n", "t.scn", "/b");
        ASSERT_EQ(r.errors.size(), 1u) << c.line;
        EXPECT_EQ(r.errors[0].rfind("t.scn:2: call: ", 0) == 0 || r.errors[0].rfind("t.scn:2: start-sequence: ", 0) == 0,
                  true)
            << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << c.line << " -> " << r.errors[0];
    }
}

} // namespace
