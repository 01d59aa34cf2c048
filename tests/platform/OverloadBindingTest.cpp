// Operations and sequences found by name and argument list: overloads of one name,
// two-argument operations, and the same choice from scene bindings, calls by name,
// delayed sequences and replays.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWorld.h"
#include "app/Scenario.h"
#include "platform/Components.h"
#include "platform/SceneFile.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// Each operation appends one line to calls, so a test can read which overload ran, with which
// arguments and in which order.
class OvTarget : public Script {
public:
    std::vector<std::string> calls;
    void Select() { calls.push_back("Select()"); }
    void Select(int i) { calls.push_back("Select(" + std::to_string(i) + ")"); }
    // A null object is written as "none", and std::to_string gives a float six decimals, so a
    // bound 2.5 is expected as "2.500000".
    void Place(ObjectRef o, float t) {
        calls.push_back("Place(" + (o ? o->path() : std::string("none")) + ", " + std::to_string(t) + ")");
    }
    // The two entries stand on either side of the wait, so a test can tell a sequence that has
    // started from one that has resumed and finished.
    Routine Glide(ObjectRef o, float t) {
        calls.push_back("Glide start " + (o ? o->name() : std::string("none")));
        co_await waitSeconds(t);
        calls.push_back("Glide end");
    }
    static void describe(ClassBuilder<OvTarget>& c) {
        // &OvTarget::Select alone names two functions, so each cast picks the one to register;
        // Place and Glide have a single version and need none. The order here is also the order in
        // which error texts list the signatures: "Select() or Select(int)".
        c.op("Select", static_cast<void (OvTarget::*)()>(&OvTarget::Select))
            .op("Select", static_cast<void (OvTarget::*)(int)>(&OvTarget::Select))
            .op("Place", &OvTarget::Place)
            .routine("Glide", &OvTarget::Glide);
    }
};
CW_REGISTER(OvTarget);

// The longer argument list registered first: the shorter must still be found for its arguments.
class OvLonger : public Script {
public:
    std::vector<std::string> calls;
    // Takes a number first, like the other Pick, so only the kind of the number and the presence
    // of the object tell the two apart.
    void Pick(float f, ObjectRef o) { calls.push_back("Pick(" + std::to_string(f) + ", " + (o ? o->name() : "none") + ")"); }
    void Pick(int i) { calls.push_back("Pick(" + std::to_string(i) + ")"); }
    static void describe(ClassBuilder<OvLonger>& c) {
        // Keep this order: the test depends on the two-argument version being found first, and the
        // expected error text lists "Pick(float, object)" before "Pick(int)".
        c.op("Pick", static_cast<void (OvLonger::*)(float, ObjectRef)>(&OvLonger::Pick))
            .op("Pick", static_cast<void (OvLonger::*)(int)>(&OvLonger::Pick));
    }
};
CW_REGISTER(OvLonger);

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// Pastes the bindings unchanged into the onClick list, so the caller passes one JSON object or
// several separated by commas. The OvTarget sits on /M beside the button, and /Spot exists to be
// passed as an object argument.
std::string withButton(const std::string& bindings) {
    return R"({"objects": [{"name": "Spot"}, {"name": "M", "components": [{"type": "OvTarget"}, {"type": "Button", "onClick": [)" +
           bindings + "]}]}]}";
}

TEST(OverloadBindingTest, SceneBindingsPickTheOverloadByTheirArguments) {
    // "arg": 3 and "args": [4] are two spellings of a one-argument call, and both must reach
    // Select(int); a binding with neither key reaches Select().
    ScenePrepared p = prepareSceneText(withButton(R"(
        {"target": "/M", "script": "OvTarget", "call": "Select"},
        {"target": "/M", "script": "OvTarget", "call": "Select", "arg": 3},
        {"target": "/M", "script": "OvTarget", "call": "Select", "args": [4]},
        {"target": "/M", "script": "OvTarget", "call": "Place", "args": ["/Spot", 2.5]},
        {"target": "/M", "script": "OvTarget", "call": "Place", "args": [null, 1]})"),
                                       "scene.json");
    // Stops the test here on a failed load, because the next line dereferences the build; the load
    // errors are printed as the reason.
    ASSERT_TRUE(p.build) << joined(p.errors);
    TestWorld t(p.build->build);
    ObjectRef m = t.world.find("/M");
    // One click runs all five bindings in list order, which is why a single comparison of calls
    // covers them.
    ASSERT_TRUE(m->getComponent<Button>()->click());
    // In the last binding null fills the object position and arrives as no object, while the whole
    // number 1 is accepted for the float and arrives as 1.000000.
    EXPECT_EQ(m->getComponent<OvTarget>()->calls,
              (std::vector<std::string>{"Select()", "Select(3)", "Select(4)", "Place(/Spot, 2.500000)",
                                        "Place(none, 1.000000)"}));
    EXPECT_EQ(t.warnings(), 0);
}

TEST(OverloadBindingTest, SceneBindingsWithNoFittingArgumentListAreLoadErrors) {
    struct Case {
        const char* what;
        std::string binding, error;
    };
    // Each expected text starts with the place of the mistake: file, object, component, index in
    // onClick and the key that was used, so "arg" and "args" differ there. A list that fits no
    // overload is answered with every signature of that name, while a missing object, both keys at
    // once or a third argument have messages of their own.
    const Case cases[] = {
        {"text for an overloaded int", R"({"target": "/M", "script": "OvTarget", "call": "Select", "arg": "x"})",
         "scene.json: /M (Button).onClick[0].arg: OvTarget.Select takes the arguments of Select() or Select(int)"},
        {"too many for an overload", R"({"target": "/M", "script": "OvTarget", "call": "Select", "args": [1, 2]})",
         "scene.json: /M (Button).onClick[0].args: OvTarget.Select takes the arguments of Select() or Select(int)"},
        {"second argument of the wrong kind",
         R"({"target": "/M", "script": "OvTarget", "call": "Place", "args": ["/Spot", "far"]})",
         "scene.json: /M (Button).onClick[0].args: OvTarget.Place takes the arguments of Place(object, float)"},
        {"object argument to nowhere", R"({"target": "/M", "script": "OvTarget", "call": "Place", "args": ["/Gone", 1]})",
         "scene.json: /M (Button).onClick[0].args: reference to \"/Gone\", which does not exist"},
        {"both arg and args", R"({"target": "/M", "script": "OvTarget", "call": "Select", "arg": 1, "args": [1]})",
         "scene.json: /M (Button).onClick[0].args: a binding has \"arg\" or \"args\", not both"},
        {"three arguments", R"({"target": "/M", "script": "OvTarget", "call": "Place", "args": ["/Spot", 1, 2]})",
         "scene.json: /M (Button).onClick[0].args: \"args\" must be a list of at most two arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScenePrepared p = prepareSceneText(withButton(c.binding), "scene.json");
        EXPECT_FALSE(p.build);
        // Looks for the exact text among all errors, so a case still passes if the load reports
        // something else as well.
        EXPECT_NE(std::find(p.errors.begin(), p.errors.end(), c.error), p.errors.end()) << joined(p.errors);
    }
}

TEST(OverloadBindingTest, ALongerOverloadRegisteredFirstDoesNotTakeTheShortersArguments) {
    // The 3 could also serve as the float of the longer Pick, which is registered first, but that
    // one needs an object too; the search has to go on to Pick(int).
    const std::string scene = R"({"objects": [{"name": "Spot"}, {"name": "M", "components": [{"type": "OvLonger"},
        {"type": "Button", "onClick": [{"target": "/M", "script": "OvLonger", "call": "Pick", "arg": 3},
                                       {"target": "/M", "script": "OvLonger", "call": "Pick", "args": [2.5, "/Spot"]}]}]}]})";
    ScenePrepared p = prepareSceneText(scene, "scene.json");
    ASSERT_TRUE(p.build) << joined(p.errors);
    TestWorld t(p.build->build);
    ObjectRef m = t.world.find("/M");
    ASSERT_TRUE(m->getComponent<Button>()->click());
    OvLonger& longer = *m->getComponent<OvLonger>();
    EXPECT_EQ(longer.calls, (std::vector<std::string>{"Pick(3)", "Pick(2.500000, Spot)"}));
    EXPECT_EQ(t.warnings(), 0) << joined(t.warningLines());

    // Leaving the object out is for a name with one operation: a click would find none.
    ScenePrepared cut = prepareSceneText(R"({"objects": [{"name": "M", "components": [{"type": "OvLonger"},
        {"type": "Button", "onClick": [{"target": "/M", "script": "OvLonger", "call": "Pick", "arg": 2.5}]}]}]})",
                                         "scene.json");
    // 2.5 is no whole number, so Pick(int) does not take it, and Pick(float, object) lacks its
    // object. The scene is refused at load.
    EXPECT_FALSE(cut.build);
    // Compares the whole list, so this must be the only error reported.
    EXPECT_EQ(cut.errors, std::vector<std::string>{"scene.json: /M (Button).onClick[0].arg: OvLonger.Pick takes the arguments "
                                                   "of Pick(float, object) or Pick(int)"});

    // Calls by name and replays choose the same.
    longer.calls.clear();
    // The component still belongs to the running world t; its list was emptied so that only this
    // call shows.
    EXPECT_TRUE(longer.callOperation("Pick", Value{4}));
    EXPECT_EQ(longer.calls, std::vector<std::string>{"Pick(4)"});
    // The parser is given text and no world, so it settles the overload from the registered class
    // alone: the word 5 fits Pick(int) and is recorded as one Int argument.
    cw::scenario::ParseResult r = cw::scenario::parseScenario("call /M OvLonger Pick 5\n", "t.scn", "/base");
    ASSERT_TRUE(r.scenario) << joined(r.errors);
    EXPECT_EQ(r.scenario->commands[0].argKinds, std::vector<ArgKind>{ArgKind::Int});
}

TEST(OverloadBindingTest, CallsAndSequencesByNameFindTheirArgumentListOrWarn) {
    // Builds the objects in code instead of from scene text, so no load check stands before the
    // calls and a wrong argument list is met only when the call is made.
    TestWorld t([](World& w) {
        w.create("Spot");
        w.create("M").addComponent<OvTarget>();
    });
    OvTarget& m = *t.world.find("/M")->getComponent<OvTarget>();
    ObjectRef spot = t.world.find("/Spot");
    EXPECT_TRUE(m.callOperation("Select"));
    EXPECT_TRUE(m.callOperation("Select", Value{7}));
    EXPECT_TRUE(m.callOperation("Place", Args{spot, 0.5f}));
    EXPECT_TRUE(m.callOperation("Place", Args{spot, 2})) << "a whole number passes as a float";
    // A call that fits no overload returns false, runs nothing and logs one warning. The two
    // refused calls here explain the two equal warning lines below, and why calls holds four
    // entries after six calls.
    EXPECT_FALSE(m.callOperation("Select", Value{std::string("x")}));
    EXPECT_FALSE(m.callOperation("Select", Args{1, 2}));
    EXPECT_EQ(m.calls, (std::vector<std::string>{"Select()", "Select(7)", "Place(/Spot, 0.500000)",
                                                 "Place(/Spot, 2.000000)"}));
    EXPECT_EQ(t.warningLines(), (std::vector<std::string>{
                                    "warning: OvTarget: Select() or Select(int) takes other arguments",
                                    "warning: OvTarget: Select() or Select(int) takes other arguments"}));

    m.calls.clear();
    // The wait is 0.1 s and a frame 0.02 s. The first run makes three frames, 0.06 s, and the
    // sequence is still waiting; the second brings the total to 0.12 s, past the wait.
    EXPECT_TRUE(m.startRoutine("Glide", Args{spot, 0.1f}));
    t.run(0.06);
    EXPECT_EQ(m.calls, std::vector<std::string>{"Glide start Spot"});
    t.run(0.06);
    EXPECT_EQ(m.calls, (std::vector<std::string>{"Glide start Spot", "Glide end"}));
}

TEST(OverloadBindingTest, ReplayCallsChooseTheOverloadTheirWordsFit) {
    using namespace cw::scenario;
    // Words in a replay carry no type of their own: 2 becomes an Int and /Spot an Object because
    // the registered signatures ask for them. Sequences go through the same matching as
    // operations.
    ParseResult r = parseScenario("call /M OvTarget Select\n"
                                  "call /M OvTarget Select 2\n"
                                  "call /M OvTarget Place /Spot 1.5\n"
                                  "start-sequence /M OvTarget Glide /Spot 0.2\n",
                                  "t.scn", "/base");
    ASSERT_TRUE(r.errors.empty()) << joined(r.errors);
    const auto& c = r.scenario->commands;
    ASSERT_EQ(c.size(), 4u);
    // No arguments leaves the kinds empty, which stands for Select() and keeps it apart from
    // Select(int) on the next line.
    EXPECT_TRUE(c[0].argKinds.empty());
    EXPECT_EQ(c[1].argKinds, std::vector<ArgKind>{ArgKind::Int});
    // The words are kept as written beside their kinds.
    EXPECT_EQ(c[1].argTexts, std::vector<std::string>{"2"});
    EXPECT_EQ(c[2].argKinds, (std::vector<ArgKind>{ArgKind::Object, ArgKind::Float}));
    EXPECT_EQ(c[3].argTexts, (std::vector<std::string>{"/Spot", "0.2"}));

    struct Case {
        const char* line;
        const char* error;
    };
    const Case bad[] = {
        {"call /M OvTarget Select x", "OvTarget.Select takes () or (int)"},
        {"call /M OvTarget Select 1 2", "OvTarget.Select takes () or (int)"},
        {"call /M OvTarget Place /Spot", "OvTarget.Place takes (object, float)"},
        {"call /M OvTarget Place /Spot far", "OvTarget.Place takes (object, float)"},
    };
    // Every bad line is parsed alone, so exactly one error is expected from it. Replay errors name
    // the operation once and then list bare argument lists, "() or (int)", unlike the scene errors
    // above.
    for (const Case& b : bad) {
        SCOPED_TRACE(b.line);
        ParseResult e = parseScenario(std::string(b.line) + "\n", "t.scn", "/base");
        ASSERT_EQ(e.errors.size(), 1u) << joined(e.errors);
        EXPECT_NE(e.errors[0].find(b.error), std::string::npos) << e.errors[0];
    }
}

} // namespace

namespace {

// The game's own overloads and two-argument operations, as the scenes and replays see them.
TEST(OverloadBindingTest, TheGamesTwoArgumentAndOverloadedOperationsAreRegistered) {
    // args serves twice: sample values are made from it for the lookup, and the entry found must
    // declare exactly these kinds. routine selects whether sequences or operations are searched.
    struct Case {
        const char* cls;
        const char* name;
        std::vector<ArgKind> args;
        bool routine;
    };
    const Case cases[] = {
        {"Gameplay", "levelanimation", {ArgKind::Object, ArgKind::Float}, false},
        {"Gameplay", "levelanimationCorontine", {ArgKind::Object, ArgKind::Float}, true},
        {"Gameplay3_Lumbrix", "levelanimation", {ArgKind::Object, ArgKind::Float}, false},
        {"Gameplay3_Lumbrix", "levelanimationCorontine", {ArgKind::Object, ArgKind::Float}, true},
        {"Profile", "SelectProfile", {}, false},
        {"Profile", "SelectProfile", {ArgKind::Int}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.name);
        const ClassInfo* info = Registry::get().find(c.cls);
        ASSERT_TRUE(info);
        Args args;
        // Makes one sample value per kind. A null ObjectRef is enough for an object, since the
        // lookup goes by kind and nothing is called. A kind added to the table needs a line here,
        // or its argument is left out and the lookup gets a shorter list.
        for (ArgKind k : c.args) {
            if (k == ArgKind::Object) args.emplace_back(ObjectRef{});
            if (k == ArgKind::Float) args.emplace_back(1.5f);
            if (k == ArgKind::Int) args.emplace_back(2);
        }
        if (c.routine) {
            const RoutineInfo* r = info->routine(c.name, args);
            ASSERT_TRUE(r);
            // Finding an entry is not enough: comparing the declared kinds shows that the lookup
            // returned the intended one and not another that accepts the same values.
            EXPECT_EQ(r->args, c.args);
        } else {
            const OpInfo* o = info->op(c.name, args);
            ASSERT_TRUE(o);
            EXPECT_EQ(o->args, c.args);
        }
    }
    // Pins both the set of overloads and their order, since the text is built for messages.
    EXPECT_EQ(Registry::get().find("Profile")->opSignatures("SelectProfile"), "SelectProfile() or SelectProfile(int)");
}

} // namespace
