/*
 * Checks that the list of minimap markers holds those enabled on active objects, and that it drops
 * a marker once the marker itself or its whole object is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/Minimap.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

std::vector<std::string> names(const World& w) {
    std::vector<std::string> out;
    for (const Ref<MinimapMarker>& m : minimapMarkers(w)) out.push_back(m->gameObject().name());
    return out;
}

TEST(MinimapTest, DestroyedMarkersLeaveTheListAndTheirObjectsStay) {
    TestWorld t([](World& w) {
        for (const char* n : {"Stop1", "Stop2", "Stop3", "Hidden"}) w.create(n).addComponent<MinimapMarker>();
        w.find("/Hidden")->setActive(false);
    });
    EXPECT_EQ(names(t.world), (std::vector<std::string>{"Stop1", "Stop2", "Stop3"}));

    Ref<MinimapMarker> used = t.world.find("/Stop1")->getComponent<MinimapMarker>();
    // One marker is destroyed alone and one together with its object; the step afterwards lets
    // both removals take effect before the checks.
    t.world.destroy(used);
    t.world.destroy(t.world.find("/Stop3"));
    t.step();
    EXPECT_FALSE(used);
    EXPECT_TRUE(t.world.find("/Stop1")) << "only the marker goes";
    EXPECT_EQ(names(t.world), (std::vector<std::string>{"Stop2"}));

    // No step runs between these switches and the check, so the list has to follow enabled and
    // active state at once.
    t.world.find("/Stop2")->getComponent<MinimapMarker>()->setEnabled(false);
    t.world.find("/Hidden")->setActive(true);
    EXPECT_EQ(names(t.world), (std::vector<std::string>{"Hidden"}));
    EXPECT_EQ(t.warnings(), 0);
}

} // namespace
