/*
 * Switches single components on and off in a small test world and compares the ad calls they cause
 * with a table of expected calls. Each row gives a way to add a component, the ad and memory
 * conditions, and the calls for each direction. The object is built inactive, the conditions are
 * set and only then is it activated, because the component would otherwise act under the defaults.
 * Calls pile up in the world's recorder, so later checks compare the whole list so far. The second
 * test toggles one component three times and counts its calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/ads.h"
#include "frontend/adss.h"
#include "frontend/largon.h"
#include "frontend/ractangal.h"
#include "frontend/ractangal_lodind_lev.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

using Calls = std::vector<std::string>;

struct BannerCase {
    const char* name;
    std::function<void(GameObject&)> add;
    bool ramOk;
    int memoryMB;
    Calls whenOn, whenOff;  // ad calls made by switching the object on, then off
    bool setsTimeScale;
    bool topLeftLeftUp;  // the top-left banner is still up after on and off
};

template <class T>
void add(GameObject& o) { o.addComponent<T>(); }

// The lists are compared element by element, so order counts: the old banner must be hidden before
// the new one is shown.
const Calls kToTopLeft{"hide top", "show top-left 350"};
const Calls kToTop{"hide top-left", "show top"};

const std::vector<BannerCase> kCases = {
    {"ads", add<ads>, true, 4096, kToTopLeft, kToTop, true, false},
    {"ads without ads", add<ads>, false, 4096, {}, {}, true, false},
    {"adss", add<adss>, true, 4096, {}, kToTop, false, false},
    {"adss without ads", add<adss>, false, 4096, {}, {}, false, false},
    {"largon", add<largon>, true, 4096, {"show top-left 350", "hide top"}, {}, false, true},
    {"largon without ads", add<largon>, false, 4096, {}, {}, false, false},
    // The memory switches ignore ram_ok and need more than 2048 MB.
    {"ractangal", add<ractangal>, false, 4096, {"show top-left 350"}, {"hide top-left"}, false, false},
    {"ractangal at 2049 MB", add<ractangal>, true, 2049, {"show top-left 350"}, {"hide top-left"}, false, false},
    {"ractangal at 2048 MB", add<ractangal>, true, 2048, {}, {}, false, false},
    {"ractangal_lodind_lev", add<ractangal_lodind_lev>, false, 4096, {"show top-left 350"}, {"hide top-left"}, false,
     false},
    {"ractangal_lodind_lev at 2048 MB", add<ractangal_lodind_lev>, true, 2048, {}, {}, false, false},
};

TEST(StartupBanner, EachSwitchActsWhenItsObjectGoesOnAndOff) {
    auto store = PrefStore::inMemory();
    for (const BannerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TestWorld t{[&c](World& w) {
            GameObject& o = w.create("Switch");
            o.setActive(false);
            c.add(o);
        }};
        t.rec.ads.ram_ok = c.ramOk;
        t.rec.app.systemMemoryMB = c.memoryMB;
        // Starting from 0 makes the change visible: a row with setsTimeScale must reach 1, and the
        // others must leave the 0 alone.
        t.world.time().timeScale = 0;
        GameObject& sw = *t.world.find("/Switch");
        ASSERT_TRUE(t.rec.ads.calls.empty());

        sw.setActive(true);
        EXPECT_EQ(t.rec.ads.calls, c.whenOn);
        EXPECT_EQ(t.world.time().timeScale, c.setsTimeScale ? 1.0f : 0.0f);
        t.step();
        EXPECT_EQ(t.rec.ads.calls, c.whenOn) << "nothing more while it stays on";

        sw.setActive(false);
        // For ads this gives hide top, show top-left 350, hide top-left, show top: four calls in
        // the order they were made.
        Calls all = c.whenOn;
        all.insert(all.end(), c.whenOff.begin(), c.whenOff.end());
        EXPECT_EQ(t.rec.ads.calls, all);
        // largon with ads shows the top-left banner and makes no call when it goes off, so it is
        // the one row that expects it still up.
        EXPECT_EQ(t.rec.ads.hasBanner(BannerPlace::TopLeft), c.topLeftLeftUp)
            << "the banner shown is the one hidden";
        EXPECT_EQ(t.warnings(), 0);
    }
}

// Switched on and off again and again, a switch acts every time, not only the first.
TEST(StartupBanner, SwitchActsOnEveryToggle) {
    auto store = PrefStore::inMemory();
    TestWorld t{[](World& w) {
        GameObject& o = w.create("Switch");
        o.setActive(false);
        o.addComponent<ractangal>();
    }};
    GameObject& sw = *t.world.find("/Switch");
    for (int i = 0; i < 3; ++i) {
        sw.setActive(true);
        t.step();
        sw.setActive(false);
        t.step();
    }
    EXPECT_EQ(t.rec.ads.count("show top-left 350"), 3);
    EXPECT_EQ(t.rec.ads.count("hide top-left"), 3);
}

} // namespace
