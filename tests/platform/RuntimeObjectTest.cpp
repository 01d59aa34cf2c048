/*
 * Checks the object side of the world: copying object trees, delayed destruction, empty handles,
 * parents and scenes, and the bindings of buttons and sliders. Tests build a small scene from code
 * or JSON text, act on it through handles, and step a frame where the effect is deferred, as with
 * destroy and scene loads. Scripts registered with CW_REGISTER record what reached them, so a test
 * can tell whether a call hit the copy, the original or nothing. Handles to dead objects turn
 * false, and a step through one leaves a warning line, which the tests compare word for word.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/Components.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// ---- instantiate ----------------------------------------------------------------

struct ObjRec {
    // An object handle, a component handle and a list together, to check references nested inside
    // a record.
    ObjectRef target;
    Ref<Text> label;
    Array<ObjectRef> more;
    static void describe(RecordBuilder<ObjRec>& b) {
        b.name("ObjRec").field("target", &ObjRec::target).field("label", &ObjRec::label).field("more", &ObjRec::more);
    }
};

// Holds the same few references in plain fields, lists, a record and a list of records, so that
// one copy exercises all of these places.
class ObjHolder : public Script {
public:
    ObjectRef self, child, outside;
    Ref<Text> childText;
    Ref<ObjHolder> me;
    Array<ObjectRef> list;
    Array<Ref<Text>> texts;
    ObjRec rec;
    Array<ObjRec> recs;
    // Filled by Hit and not described as a field; shows which holder a button binding reached.
    std::vector<ObjectRef> hits;
    void Hit(ObjectRef o) { hits.push_back(o); }
    static void describe(ClassBuilder<ObjHolder>& c) {
        c.field("self", &ObjHolder::self).field("child", &ObjHolder::child).field("outside", &ObjHolder::outside)
            .field("childText", &ObjHolder::childText).field("me", &ObjHolder::me).field("list", &ObjHolder::list)
            .field("texts", &ObjHolder::texts).field("rec", &ObjHolder::rec).field("recs", &ObjHolder::recs)
            .op("Hit", &ObjHolder::Hit);
    }
};
CW_REGISTER(ObjHolder);

// A template "Tpl" with a child "Kid" (Text, Button), whose holder points inside and outside the tree.
void templateScene(World& w) {
    // A scene object outside the tree, so a copy of Tpl must go on pointing at it.
    GameObject& out = w.create("Out");
    GameObject& tpl = w.createTemplate("Tpl");
    GameObject& kid = w.createTemplate("Kid", tpl.ref());
    Text& kidText = kid.addComponent<Text>();
    Button& button = kid.addComponent<Button>();
    auto& h = tpl.addComponent<ObjHolder>();
    h.self = tpl.ref();
    h.child = kid.ref();
    h.outside = out.ref();
    h.childText = &kidText;
    // The component refers to itself; in the copy this must become the copy's own holder.
    h.me = &h;
    h.list = {kid.ref(), out.ref()};
    h.texts = {Ref<Text>(&kidText)};
    // The list mixes both kinds: more[0] lies inside the tree and more[1] outside it.
    h.rec = ObjRec{kid.ref(), &kidText, {tpl.ref(), out.ref()}};
    h.recs.push_back(ObjRec{kid.ref(), &kidText, {out.ref()}});
    // Target and argument both lie in the tree, so a click on the copied button must call the
    // copy's holder with the copy's Kid.
    button.onClick.push_back(Binding{tpl.ref(), "ObjHolder", "Hit", {Value{kid.ref()}}});
}

TEST(RuntimeInstantiateTest, CopyPointsAtItsOwnPartsWhileOutsideReferencesStay) {
    TestWorld t(templateScene);
    // The "#" prefix looks among templates and the "/" path among scene objects, so the two
    // lookups of Tpl do not clash.
    ObjectRef tpl = t.world.find("#Tpl"), out = t.world.find("/Out");
    ObjectRef copy = t.world.instantiate(tpl);
    ASSERT_TRUE(copy);
    EXPECT_EQ(t.world.find("/Tpl"), copy) << "a scene path means the copy, not the template";
    EXPECT_EQ(t.world.find("#Tpl"), tpl);
    ObjectRef kid = copy->find("Kid");
    ASSERT_TRUE(kid);
    ObjHolder& h = *copy->getComponent<ObjHolder>();
    Ref<Button> button = kid->getComponent<Button>();
    const Binding& binding = button->onClick[0];
    struct Pair {
        const char* what;
        ObjectRef actual, expected;
    };
    // Expected values are the copy, its Kid, or Out itself; an entry that still named the
    // template's parts would fail here.
    const Pair objects[] = {
        {"self", h.self, copy},
        {"child", h.child, kid},
        {"outside", h.outside, out},
        {"list[0]", h.list[0], kid},
        {"list[1]", h.list[1], out},
        {"rec.target", h.rec.target, kid},
        {"rec.more[0]", h.rec.more[0], copy},
        {"rec.more[1]", h.rec.more[1], out},
        {"recs[0].target", h.recs[0].target, kid},
        {"recs[0].more[0]", h.recs[0].more[0], out},
        {"binding target", binding.target, copy},
        {"binding argument", std::get<ObjectRef>(binding.args.at(0)), kid},
    };
    for (const Pair& p : objects) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(p.actual == p.expected) << "points at " << (p.actual ? p.actual->path() : "nothing");
    }
    Text* kidText = kid->getComponent<Text>().get();
    // Without this check, empty handles on both sides would compare equal and the next lines would
    // pass.
    ASSERT_NE(kidText, nullptr);
    EXPECT_EQ(h.childText.get(), kidText);
    EXPECT_EQ(h.texts[0].get(), kidText);
    EXPECT_EQ(h.rec.label.get(), kidText);
    EXPECT_EQ(h.recs[0].label.get(), kidText);
    EXPECT_EQ(h.me.get(), &h);

    // Redirecting the references must write to the copy alone.
    ObjHolder& original = *tpl->getComponent<ObjHolder>();
    EXPECT_TRUE(original.self == tpl) << "the template keeps its own references";
    EXPECT_TRUE(original.child == tpl->find("Kid"));

    EXPECT_TRUE(button->click());
    // One hit on the copy, with the copy's Kid, and none on the template's holder.
    ASSERT_EQ(h.hits.size(), 1u);
    EXPECT_TRUE(h.hits[0] == kid);
    EXPECT_TRUE(original.hits.empty());
}

// The copy becomes a child of the tree being copied, so copying must not walk into the new copy.
// Tree and Leaf make two new objects; Tree ends with Leaf and the copy as children, and the copy
// holds just its own Leaf.
TEST(RuntimeInstantiateTest, CopyPlacedInsideItsOwnSourceCopiesTheTreeOnce) {
    TestWorld t([](World& w) {
        GameObject& tree = w.create("Tree");
        w.create("Leaf", tree.ref());
    });
    int before = t.world.objectCount();
    ObjectRef tree = t.world.find("/Tree");
    ObjectRef copy = t.world.instantiate(tree, tree);
    ASSERT_TRUE(copy);
    EXPECT_EQ(t.world.objectCount(), before + 2);
    EXPECT_EQ(tree->childCount(), 2);
    EXPECT_TRUE(tree->child(1) == copy);
    EXPECT_EQ(copy->childCount(), 1);
    EXPECT_EQ(copy->child(0)->name(), "Leaf");
}

// ---- destroy ------------------------------------------------------------------------

class ObjDestroyer : public Script {
public:
    ObjectRef target;
    // Frame number in which update destroys the target; -1 keeps the script idle until a test
    // picks one.
    long long atFrame = -1;
    bool aliveInLateUpdate = false;
    void update() override {
        if (time().frameCount == atFrame) destroy(target);
    }
    // Runs after update in the same frame, so it sees whether the handle still resolves once
    // destroy has been called.
    void lateUpdate() override {
        if (time().frameCount == atFrame) aliveInLateUpdate = static_cast<bool>(target);
    }
    static void describe(ClassBuilder<ObjDestroyer>& c) { c.field("target", &ObjDestroyer::target); }
};
CW_REGISTER(ObjDestroyer);

// V, its child VC and their components go together, though V alone is passed to destroy.
TEST(RuntimeDestroyTest, HappensAtTheEndOfTheFrameAndEmptiesEveryHandle) {
    TestWorld t([](World& w) {
        GameObject& v = w.create("V");
        v.addComponent<ObjHolder>();
        w.create("VC", v.ref()).addComponent<Text>();
        w.create("K").addComponent<ObjDestroyer>().target = v.ref();
    });
    ObjDestroyer& d = *t.world.find("/K")->getComponent<ObjDestroyer>();
    ObjectRef v = t.world.find("/V"), vc = t.world.find("/V/VC");
    Ref<Text> text = vc->getComponent<Text>();
    Ref<ObjHolder> holder = v->getComponent<ObjHolder>();
    int before = t.world.objectCount();
    // The number of the frame that the next step runs; update and lateUpdate both act in it.
    d.atFrame = t.frame() + 1;
    t.step();
    EXPECT_TRUE(d.aliveInLateUpdate);
    EXPECT_FALSE(v);
    EXPECT_FALSE(vc);
    EXPECT_FALSE(text);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(t.world.find("/V"));
    // V and VC are gone, while K stays.
    EXPECT_EQ(t.world.objectCount(), before - 2);
    // Testing a dead handle as a bool logs nothing, unlike a step through one.
    EXPECT_EQ(t.warnings(), 0);
}

TEST(RuntimeDestroyTest, DestroyingAComponentKeepsItsObject) {
    TestWorld t([](World& w) { w.create("V").addComponent<Text>(); });
    ObjectRef v = t.world.find("/V");
    Ref<Text> text = v->getComponent<Text>();
    t.world.destroy(text);
    // Called between frames, destroy still waits for the next frame to run.
    EXPECT_TRUE(text);
    t.step();
    EXPECT_FALSE(text);
    EXPECT_TRUE(v);
    EXPECT_TRUE(v->components().empty());
}

// ---- empty handles and indexes out of range -----------------------------------------

struct ObjLevel {
    std::string levelno;
    ObjectRef PlayerStartPoint;
    static void describe(RecordBuilder<ObjLevel>& b) {
        b.name("ObjLevel").field("levelno", &ObjLevel::levelno).field("PlayerStartPoint", &ObjLevel::PlayerStartPoint);
    }
};

class ObjUser : public Script {
public:
    static Ref<ObjUser> other;  // never set
    ObjectRef youlos;
    Ref<Text> timeRemaning;
    Array<ObjectRef> ObjectiveDialogs;
    Array<ObjLevel> Level;
    int bumps = 0;
    // Run on a stand-in when called through an empty handle: every step in it is already reported.
    void Show() {
        // None of these four steps adds a warning of its own in that case; the test expects a
        // single line for the whole call.
        youlos->setActive(true);
        ObjectiveDialogs[3]->setActive(true);
        Level[2].PlayerStartPoint->setActive(true);
        timeRemaning->text = "shown";
    }
    void Chain() {
        for (int i = 0; i < 20; ++i) other->bumps++;
        bumps = 42;
    }
    // These names are what the scene text uses and what warnings print, as in
    // ObjUser.Level[0].PlayerStartPoint. A renamed entry must change in both.
    static void describe(ClassBuilder<ObjUser>& c) {
        c.field("youlos", &ObjUser::youlos).field("timeRemaning", &ObjUser::timeRemaning)
            .field("ObjectiveDialogs", &ObjUser::ObjectiveDialogs).field("Level", &ObjUser::Level)
            .staticField("other", &ObjUser::other);
    }
};
Ref<ObjUser> ObjUser::other;
CW_REGISTER(ObjUser);

// Manager refers to Gone from an object field, a component field, list index 1 and a record, so
// destroying Gone empties all four, while list index 0 stays on the live Here.
const char* kUserScene = R"({"objects": [
  {"name": "Gone", "components": [{"type": "Text"}], "children": [{"name": "Kid"}]},
  {"name": "Here"},
  {"name": "Manager", "components": [{"type": "ObjUser", "youlos": "/Gone", "timeRemaning": "/Gone",
    "ObjectiveDialogs": ["/Here", "/Gone"], "Level": [{"levelno": "1", "PlayerStartPoint": "/Gone"}]}]}
]})";

// A scene where one script holds live and emptied handles side by side. The order in SetUp
// matters: the load takes effect in a step, Gone can be found after that, and its handles turn
// empty in the following step.
struct RuntimeHandleTest : ::testing::Test {
    TestWorld t;
    ObjUser* user = nullptr;
    void SetUp() override {
        ScenePrepared p = prepareSceneText(kUserScene, "user.json");
        ASSERT_TRUE(p.build) << ::testing::PrintToString(p.errors);
        t.world.scenes().registerScene("Users", p.build->build);
        t.world.scenes().load("Users");
        t.step();
        t.world.destroy(t.world.find("/Gone"));
        t.step();
        // A raw pointer is enough, as Manager and its scene stay alive through these tests.
        user = t.world.find("/Manager")->getComponent<ObjUser>().get();
        ASSERT_NE(user, nullptr);
        // Drops what the setup logged, so tests count their own warnings.
        t.rec.log.clear();
    }
};

// A chain reports the first link that failed: youlos->child(0)->setActive(true) names youlos, and
// the later link stays silent. An index out of range is named with its number, and Level[4] stops
// at the element without adding the field name.
TEST_F(RuntimeHandleTest, EachSkippedStepLogsExactlyOneWarningNamingFieldAndIndex) {
    const std::string youlos = "warning: ObjUser.youlos: empty reference; step skipped";
    struct Case {
        const char* what;
        std::function<void(ObjUser&)> act;
        std::string warning;
    };
    // The field name follows the handle: an empty result stored in youlos takes that name, and a
    // local copy of youlos still reports it.
    const Case cases[] = {
        {"object field", [](ObjUser& u) { u.youlos->setActive(true); }, youlos},
        {"component field", [](ObjUser& u) { u.timeRemaning->text = "9"; },
         "warning: ObjUser.timeRemaning: empty reference; step skipped"},
        {"index past the end", [](ObjUser& u) { u.ObjectiveDialogs[5]->setActive(false); },
         "warning: ObjUser.ObjectiveDialogs[5]: index out of range; step skipped"},
        {"negative index", [](ObjUser& u) { u.ObjectiveDialogs[-1]->setActive(false); },
         "warning: ObjUser.ObjectiveDialogs[-1]: index out of range; step skipped"},
        {"destroyed element", [](ObjUser& u) { u.ObjectiveDialogs[1]->setActive(true); },
         "warning: ObjUser.ObjectiveDialogs[1]: empty reference; step skipped"},
        {"chain through a component", [](ObjUser& u) { u.youlos->getComponent<Text>()->text = "x"; }, youlos},
        {"chain through a child", [](ObjUser& u) { u.youlos->child(0)->setActive(true); }, youlos},
        {"chain through find", [](ObjUser& u) { u.youlos->find("Kid")->setActive(true); }, youlos},
        {"chain through the parent", [](ObjUser& u) { u.youlos->parent()->setActive(true); }, youlos},
        {"chain from a component", [](ObjUser& u) { u.timeRemaning->object()->setActive(true); },
         "warning: ObjUser.timeRemaning: empty reference; step skipped"},
        {"chain past the end", [](ObjUser& u) { u.ObjectiveDialogs[7]->getComponent<Text>()->text = "x"; },
         "warning: ObjUser.ObjectiveDialogs[7]: index out of range; step skipped"},
        {"record field", [](ObjUser& u) { u.Level[0].PlayerStartPoint->setActive(true); },
         "warning: ObjUser.Level[0].PlayerStartPoint: empty reference; step skipped"},
        {"record past the end", [](ObjUser& u) { u.Level[4].PlayerStartPoint->setActive(true); },
         "warning: ObjUser.Level[4]: index out of range; step skipped"},
        {"operation through an empty static", [](ObjUser&) { ObjUser::other->Show(); },
         "warning: ObjUser.other: empty reference; step skipped"},
        {"field assigned at run time", [](ObjUser& u) { u.youlos = u.findWithTag("Nobody"); u.youlos->setActive(true); },
         youlos},
        {"local copy of a field", [](ObjUser& u) { ObjectRef local = u.youlos; local->setActive(true); }, youlos},
        {"instantiate", [](ObjUser& u) { u.instantiate(u.youlos); },
         "warning: ObjUser.youlos: instantiate of an empty reference; step skipped"},
        {"destroy", [](ObjUser& u) { u.destroy(u.youlos); },
         "warning: ObjUser.youlos: destroy of an empty reference; step skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.rec.log.clear();
        c.act(*user);
        // Comparing the whole list fails on a missing line as well as on an extra one.
        EXPECT_EQ(t.warningLines(), std::vector<std::string>{c.warning});
    }
    t.step();
    EXPECT_TRUE(t.world.find("/Manager")) << "nothing was corrupted: the frame goes on";
}

TEST_F(RuntimeHandleTest, LiveElementsStillWork) {
    // Index 0 is Here, which SetUp left alive.
    user->ObjectiveDialogs[0]->setActive(false);
    EXPECT_FALSE(t.world.find("/Here")->activeSelf());
    EXPECT_EQ(user->Level[0].levelno, "1");
    EXPECT_EQ(t.warnings(), 0);
}

TEST_F(RuntimeHandleTest, WhatIsWrittenThroughAnEmptyHandleIsNeverReadBack) {
    user->timeRemaning->text = "9";
    // The "9" is lost; reading gives an empty text and logs a warning of its own.
    EXPECT_EQ(user->timeRemaning->text, "");
    user->youlos->setName("Ghost");
    EXPECT_FALSE(t.world.find("Ghost"));
    // The write, the read and setName: three steps, three warnings.
    EXPECT_EQ(t.warnings(), 3);
}

TEST_F(RuntimeHandleTest, CallThroughAnEmptyHandleMayItselfUseEmptyHandles) {
    ObjUser::other->Chain();  // the stand-in it runs on must live through the whole call
    // One for the call itself and 20 for the passes of the loop inside it.
    EXPECT_EQ(t.warnings(), 21);
    t.step();
    EXPECT_EQ(user->bumps, 0);
}

// ---- hierarchy ------------------------------------------------------------------------

class ObjTicker : public Script {
public:
    // Static, so the counts can be read after the component is gone. They carry over between
    // tests, so a test must reset them first.
    static int updates, destroyed;
    void update() override { ++updates; }
    void onDestroy() override { ++destroyed; }
};
int ObjTicker::updates = 0, ObjTicker::destroyed = 0;
CW_REGISTER(ObjTicker);

TEST(RuntimeHierarchyTest, ObjectMovedToTheTopIsARootAndGoesWithItsScene) {
    ObjTicker::updates = ObjTicker::destroyed = 0;
    TestWorld t([](World& w) {
        GameObject& bus = w.create("Bus");
        w.create("Passenger", bus.ref()).addComponent<ObjTicker>();
    });
    t.world.scenes().registerScene("Other", [](World& w) { w.create("O"); });
    ObjectRef passenger = t.world.find("/Bus/Passenger");
    // An empty parent means the top level; the object then follows Bus in the root list.
    passenger->setParent({});
    ASSERT_EQ(t.world.roots().size(), 2u);
    EXPECT_TRUE(t.world.roots()[1] == passenger);
    EXPECT_TRUE(t.world.find("/Passenger") == passenger);
    EXPECT_EQ(t.world.find("/Bus")->childCount(), 0);
    // Passenger has left the Bus tree, so the scene change has to reach it as a root of its own.
    // The single onDestroy shows it was not ended twice.
    t.world.scenes().load("Other");
    t.step();
    EXPECT_FALSE(passenger);
    EXPECT_EQ(ObjTicker::destroyed, 1);
    int updates = ObjTicker::updates;
    // Five frames, which would raise the count if the old ticker were still being updated.
    t.run(0.1);
    EXPECT_EQ(ObjTicker::updates, updates) << "nothing of the old scene is still ticking";
}

TEST(RuntimeHierarchyTest, RootMovedUnderAnotherIsNoLongerARootAndGoesWithItsParent) {
    TestWorld t([](World& w) {
        w.create("X").setTag("Coin");
        w.create("Y");
    });
    ObjectRef x = t.world.find("/X"), y = t.world.find("/Y");
    x->setParent(y);
    ASSERT_EQ(t.world.roots().size(), 1u);
    EXPECT_TRUE(t.world.roots()[0] == y);
    // Still listed once: neither dropped nor counted both as a root and as a child.
    EXPECT_EQ(t.world.findAllWithTag("Coin").size(), 1u);
    EXPECT_TRUE(t.world.find("/Y/X") == x);
    // X itself is not switched off; the inactive parent is enough to hide it from the tag search.
    y->setActive(false);
    EXPECT_FALSE(t.world.findWithTag("Coin")) << "inactive objects are not found by tag";
    t.world.destroy(y);
    t.step();
    EXPECT_FALSE(x);
}

// ---- buttons ----------------------------------------------------------------------------

class BtnTarget : public Script {
public:
    // One line per call with operation name and argument, so a test compares order and values at
    // once.
    std::vector<std::string> calls;
    void Plain() { calls.push_back("Plain"); }
    void WithInt(int v) { calls.push_back("WithInt " + std::to_string(v)); }
    // std::to_string prints six decimals, hence 2.500000 for 2.5.
    void WithFloat(float v) { calls.push_back("WithFloat " + std::to_string(v)); }
    void WithString(std::string v) { calls.push_back("WithString " + v); }
    void WithObject(ObjectRef o) { calls.push_back("WithObject " + (o ? o->path() : std::string("none"))); }
    static void describe(ClassBuilder<BtnTarget>& c) {
        c.op("Plain", &BtnTarget::Plain).op("WithInt", &BtnTarget::WithInt).op("WithFloat", &BtnTarget::WithFloat)
            .op("WithString", &BtnTarget::WithString).op("WithObject", &BtnTarget::WithObject);
    }
};
CW_REGISTER(BtnTarget);

// The button sits inside a panel so that tests can hide it through its parent; the target of its
// bindings is a separate root.
struct RuntimeButtonTest : ::testing::Test {
    TestWorld t{[](World& w) {
        w.create("Manager").addComponent<BtnTarget>();
        GameObject& panel = w.create("Panel");
        w.create("Btn", panel.ref()).addComponent<Button>();
    }};
    // The lookup by path also finds the button while it or its panel is switched off, which the
    // hidden cases rely on.
    Button& button() { return *t.world.find("/Panel/Btn")->getComponent<Button>(); }
    BtnTarget& target() { return *t.world.find("/Manager")->getComponent<BtnTarget>(); }
    // An arg left out gives a call without arguments, as Plain needs.
    Binding bind(std::string call, Value arg = {}) { return Binding{t.world.find("/Manager"), "BtnTarget", std::move(call), argsOf(arg)}; }
};

TEST_F(RuntimeButtonTest, ClickRunsTheBoundOperationWithItsArgument) {
    struct Case {
        const char* call;
        Value arg;
        std::string want;
    };
    const Case cases[] = {
        {"Plain", {}, "Plain"},
        {"WithInt", 3, "WithInt 3"},
        {"WithFloat", 2.5f, "WithFloat 2.500000"},
        {"WithString", std::string("hi"), "WithString hi"},
        {"WithObject", t.world.find("/Panel"), "WithObject /Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        target().calls.clear();
        button().onClick.clear();
        button().onClick.push_back(bind(c.call, c.arg));
        EXPECT_TRUE(button().click());
        EXPECT_EQ(target().calls, std::vector<std::string>{c.want});
    }
}

TEST_F(RuntimeButtonTest, NotInteractableHiddenOrDisabledDoesNothing) {
    button().onClick.push_back(bind("Plain"));
    struct Case {
        const char* what;
        // What off changes, on undoes, so the next case starts from a button that works; the
        // second click of the loop proves it.
        std::function<void(RuntimeButtonTest&)> off, on;
    };
    const Case cases[] = {
        {"not interactable", [](RuntimeButtonTest& f) { f.button().interactable = false; },
         [](RuntimeButtonTest& f) { f.button().interactable = true; }},
        {"button hidden", [](RuntimeButtonTest& f) { f.t.world.find("/Panel/Btn")->setActive(false); },
         [](RuntimeButtonTest& f) { f.t.world.find("/Panel/Btn")->setActive(true); }},
        {"panel hidden", [](RuntimeButtonTest& f) { f.t.world.find("/Panel")->setActive(false); },
         [](RuntimeButtonTest& f) { f.t.world.find("/Panel")->setActive(true); }},
        {"button disabled", [](RuntimeButtonTest& f) { f.button().setEnabled(false); },
         [](RuntimeButtonTest& f) { f.button().setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.off(*this);
        EXPECT_FALSE(button().click());
        EXPECT_TRUE(target().calls.empty());
        c.on(*this);
        EXPECT_TRUE(button().click());
        EXPECT_EQ(target().calls.size(), 1u);
        target().calls.clear();
    }
}

TEST_F(RuntimeButtonTest, DownAndUpRunTheirOwnBindingsAndClickRunsAllItsBindingsInOrder) {
    button().onDown.push_back(bind("WithInt", 1));
    button().onUp.push_back(bind("WithInt", 2));
    button().onClick.push_back(bind("WithInt", 3));
    button().onClick.push_back(bind("WithInt", 4));
    // Press, release and click are driven separately: release does not run onClick here, or 3 and
    // 4 would come twice in the list.
    button().pressDown();
    button().release();
    button().click();
    EXPECT_EQ(target().calls, (std::vector<std::string>{"WithInt 1", "WithInt 2", "WithInt 3", "WithInt 4"}));
}

TEST_F(RuntimeButtonTest, SliderMovedByThePlayerClampsAndRunsItsBindingsOnlyOnAChange) {
    GameObject& o = *t.world.find("/Panel");
    Slider& s = o.addComponent<Slider>();
    s.onValueChanged.push_back(bind("Plain"));
    // 2 is cut to the upper limit 1, which is a change from the starting value, so Plain runs
    // once.
    EXPECT_TRUE(s.slide(2.0f));
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    EXPECT_EQ(target().calls.size(), 1u);
    // True because the slider accepted the move, even though the value was already 1.
    EXPECT_TRUE(s.slide(1.0f)) << "no change, no call";
    EXPECT_EQ(target().calls.size(), 1u);
    // When not interactable, slide returns false, and the value stays at 1.
    s.interactable = false;
    EXPECT_FALSE(s.slide(0.5f));
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    EXPECT_EQ(target().calls.size(), 1u);
}

// Three broken bindings in one click: Panel lacks the script, one target is empty, and one name is
// not registered. A failure skips that binding and the next is still tried, so the warnings come
// in binding order.
TEST_F(RuntimeButtonTest, BindingToAMissingTargetOrScriptWarnsAndSkips) {
    button().onClick.push_back(Binding{t.world.find("/Panel"), "BtnTarget", "Plain", {}});
    button().onClick.push_back(Binding{ObjectRef{}, "BtnTarget", "Plain", {}});
    button().onClick.push_back(bind("Nope"));
    button().click();
    EXPECT_TRUE(target().calls.empty());
    std::vector<std::string> want{"warning: button binding: no BtnTarget on /Panel; skipped",
                                  "warning: button binding to \"Plain\": target is empty; skipped",
                                  "warning: BtnTarget: no operation named \"Nope\""};
    EXPECT_EQ(t.warningLines(), want);
}

} // namespace
