#pragma once
// A real pick-up scene from the content folder, driven as a player would: shared by the
// "GamePlay" and "FreeMode" scene tests. The test sets up what it needs, then opens it.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "modes/pickup/GetPoints.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "platform/Vehicle.h"
#include "state/PrefStore.h"

namespace pickuptest {

inline const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

struct PickupSceneFile {
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cwtest::TestWorld t;

    void open(const std::string& scene) {
        cw::Content::open(kContent).attach(t.world);
        t.world.scenes().load(scene);
        t.step();
    }
    cw::ObjectRef at(const std::string& path) { return t.world.find(path); }
    cw::ObjectRef bus() { return at("/Bus"); }
    GetPoints& points() { return *GetPoints::instance; }
    bool shown(const std::string& path) { return at(path) && at(path)->activeInHierarchy(); }
    bool press(const std::string& path) { return at(path)->getComponent<cw::Button>()->click(); }

    // Stands the bus still in a stop, facing along its road (`arrow`), until the stop is made.
    void stopIn(cw::ObjectRef stop, cw::ObjectRef arrow, const std::string& what) {
        bus()->setPosition(stop->position() - cw::Vec3{0, 1.5f, 0});
        bus()->setEulerAngles({0, arrow->localEulerAngles().y, 0});
        for (int k = 0; k < 110 && stop->getComponent<cw::BoxCollider>()->enabled(); ++k) {
            t.world.sendTriggerStay(bus(), stop);
            t.step();
        }
        ASSERT_FALSE(stop->getComponent<cw::BoxCollider>()->enabled()) << what << ": the stop was not made";
        t.world.sendTriggerExit(bus(), stop);
    }

    // Runs frames until `done` holds, at most `seconds`.
    template <class Done> bool runUntil(Done done, double seconds) {
        for (int k = 0; k < static_cast<int>(seconds / 0.02); ++k) {
            if (done()) return true;
            t.step();
        }
        return done();
    }
};

} // namespace pickuptest
