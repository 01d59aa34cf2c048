// Classes that take fields, operations and sequences from a shared base (or a mixin
// beside `Script`) register them under their own name and run them on the object
// as the class: scene fields, button bindings, calls and sequences by name.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/Components.h"
#include "platform/SceneFile.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

class SharedPart : public Script {
public:
    std::vector<std::string> calls;
    std::string label;
    void Tap() { calls.push_back("base Tap " + label); }
    void Pick(int n) { calls.push_back("base Pick " + std::to_string(n)); }
    void Back() { calls.push_back("base Back"); }
    Routine Wait(float t) {
        calls.push_back("Wait start");
        co_await waitSeconds(t);
        calls.push_back("Wait end");
    }
};

// Beside Script, as the pick-up screens take their loading sequences.
template <class S>
class Mixin {
public:
    Routine Count(int n) {
        for (int i = 0; i < n; ++i) {
            static_cast<S&>(*this).calls.push_back("Count " + std::to_string(i));
            co_await waitNextFrame();
        }
    }
    void Mark(std::string text, float v) {
        static_cast<S&>(*this).calls.push_back("Mark " + text + " " + std::to_string(static_cast<int>(v)));
    }
};

class FromBase : public SharedPart, public Mixin<FromBase> {
public:
    void Back() { calls.push_back("own Back"); }  // hides the base's: the name binds to this one
    static void describe(ClassBuilder<FromBase>& c) {
        c.field("label", &FromBase::label)
            .op("Tap", &FromBase::Tap)
            .op("Pick", &FromBase::Pick)
            .op("Back", &FromBase::Back)
            .op("Mark", &FromBase::Mark)
            .routine("Wait", &FromBase::Wait)
            .routine("Count", &FromBase::Count);
    }
};
CW_REGISTER(FromBase);

TEST(BaseMemberRegistrationTest, SceneFieldsAndBindingsReachBaseMembers) {
    ScenePrepared p = prepareSceneText(R"({"objects": [{"name": "M", "components": [
        {"type": "FromBase", "label": "left"},
        {"type": "Button", "onClick": [
            {"target": "/M", "script": "FromBase", "call": "Tap"},
            {"target": "/M", "script": "FromBase", "call": "Pick", "arg": 4},
            {"target": "/M", "script": "FromBase", "call": "Back"},
            {"target": "/M", "script": "FromBase", "call": "Mark", "args": ["x", 2]}]}]}]})",
                                       "scene.json");
    ASSERT_TRUE(p.build) << (p.errors.empty() ? "" : p.errors.front());
    TestWorld t(p.build->build);
    ObjectRef m = t.world.find("/M");
    ASSERT_TRUE(m->getComponent<Button>()->click());
    EXPECT_EQ(m->getComponent<FromBase>()->calls,
              (std::vector<std::string>{"base Tap left", "base Pick 4", "own Back", "Mark x 2"}));
    EXPECT_EQ(t.warnings(), 0);
}

TEST(BaseMemberRegistrationTest, SequencesByNameRunFromTheBaseAndTheMixin) {
    TestWorld t([](World& w) { w.create("M").addComponent<FromBase>(); });
    FromBase& m = *t.world.find("/M")->getComponent<FromBase>();
    EXPECT_TRUE(m.startRoutine("Wait", Value{0.1f}));
    EXPECT_TRUE(m.startRoutine("Count", Value{2}));
    t.run(0.2);
    EXPECT_EQ(m.calls, (std::vector<std::string>{"Wait start", "Count 0", "Count 1", "Wait end"}));
    EXPECT_EQ(t.warnings(), 0);
}

}  // namespace
