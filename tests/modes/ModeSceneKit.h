#pragma once
// Scene building and stepping shared by the mode fixtures: each fixture builds its
// own small scene from these and keeps only what its mode needs. Including this brings
// the world, the store, the recorded services and the vehicle parts with it.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Vehicle.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "state/PrefStore.h"

namespace modetest {

inline cw::GameObject& make(cw::World& w, const std::string& name, cw::ObjectRef parent = {}, bool active = true) {
    cw::GameObject& o = w.create(name, parent);
    o.setActive(active);
    return o;
}

// An object carrying one component, handed back as a reference to it.
template <class T>
cw::Ref<T> part(cw::World& w, const std::string& name, cw::ObjectRef parent, bool active = true) {
    return &make(w, name, parent, active).addComponent<T>();
}

inline cw::Ref<cw::Text> textOn(cw::World& w, const std::string& name, cw::ObjectRef parent, bool active = true) {
    return part<cw::Text>(w, name, parent, active);
}

// "/Volumes/<tag>": one trigger volume per tag, each with a shown "Marker", hidden
// "Effect" and "Scene" and an "Extra" shown or not; then a plain "Wall" and a "Kerb" tagged "road".
template <class Tags>
void tagVolumes(cw::World& w, const Tags& tags, bool extraShown) {
    cw::GameObject& volumes = make(w, "Volumes");
    for (const char* tag : tags) {
        cw::GameObject& vol = make(w, tag, volumes.ref());
        vol.setTag(tag);
        vol.addComponent<cw::BoxCollider>().isTrigger = true;
        make(w, "Marker", vol.ref());
        make(w, "Effect", vol.ref(), false);
        make(w, "Scene", vol.ref(), false);
        make(w, "Extra", vol.ref(), extraShown);
    }
    make(w, "Wall").addComponent<cw::BoxCollider>();
    cw::GameObject& tagged = make(w, "Kerb");
    tagged.setTag("road");
    tagged.addComponent<cw::BoxCollider>();
}

// Steps the world with a fixed frame time for about `seconds`.
inline void runFor(cw::World& w, double seconds, double dt) {
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) w.step(dt);
}

// How often the scene `scene` was asked for.
inline int loadsOf(cw::World& w, const std::string& scene) {
    int n = 0;
    for (auto& r : w.scenes().requests()) n += (r == scene);
    return n;
}

// The quality level and main-camera far clip the off-road managers choose by system
// memory, from a quality level of 7.
struct QualityRow {
    int memory;
    int quality;
    float farClip;
};
inline const QualityRow kQualityByMemory[] = {{2499, 1, 150}, {2500, 7, 1000}, {3000, 7, 1000}, {3001, 2, 1000},
                                              {4999, 2, 1000}, {5000, 7, 1000}, {5001, 3, 1000}};

// Set before the scene loads: a machine with `mb` of memory, at quality level 7.
inline auto withMemory(int mb) {
    return [mb](auto& f) {
        f.rec.app.systemMemoryMB = mb;
        f.rec.app.qualityLevel = 7;
    };
}

// What every mode fixture holds: its own store, the recorded services and a world over
// them, with the look-ups, stepping and contacts of the driven vehicle. A fixture opens
// its scene, then steps into it once; what it sets up in between is its own.
class ModeWorld {
public:
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    cw::RecordingServices rec;
    std::unique_ptr<cw::World> w;

    cw::ObjectRef find(const std::string& path) { return w->find(path); }
    bool shown(const std::string& path) { return find(path)->activeInHierarchy(); }
    std::string text(const std::string& path) { return find(path)->getComponent<cw::Text>()->text; }
    // The driven vehicle: the one VehicleSelection_Lumbrix picked, named "<prefix><index>".
    cw::ObjectRef vehicle() { return find(vehiclePrefix_ + std::to_string(VehicleSelection_Lumbrix::_index)); }
    cw::Rigidbody& body() { return *vehicle()->getComponent<cw::Rigidbody>(); }
    float drag() { return body().drag; }
    bool bodyShown() { return vehicle()->find("Body")->getComponent<cw::MeshRenderer>()->enabled(); }
    int warnings() const { return rec.log.warnings(); }
    bool logged(const std::string& line) const { return rec.log.contains(line); }
    void step(double dt = 0.02) { w->step(dt); }
    void run(double seconds, double dt = 0.02) { runFor(*w, seconds, dt); }
    void enter(const std::string& volume) { w->sendTriggerEnter(vehicle(), find(volume)); }
    // As the physics reports it: only a live volume with an enabled collider is entered.
    bool enterLive(const std::string& volume) {
        cw::ObjectRef v = find(volume);
        auto box = v->getComponent<cw::BoxCollider>();
        if (!v->activeInHierarchy() || !box || !box->enabled()) return false;
        w->sendTriggerEnter(vehicle(), v);
        return true;
    }
    void leave(const std::string& volume) { w->sendTriggerExit(vehicle(), find(volume)); }
    void hit(const std::string& what) { w->sendCollisionEnter(vehicle(), find(what)); }
    int loads(const std::string& scene) const { return loadsOf(*w, scene); }

protected:
    explicit ModeWorld(std::string vehiclePrefix = "/Vehicle") : vehiclePrefix_(std::move(vehiclePrefix)) {}

    // The world over the recorded services (`analytics` instead of the recording one when
    // given; it must outlive the world), `scene` built by `build`, and the scenes the mode
    // leaves for as empty ones.
    void open(const char* scene, std::function<void(cw::World&)> build, std::initializer_list<const char*> others,
              cw::AnalyticsService* analytics = nullptr) {
        cw::Services s = rec.services();
        w = std::make_unique<cw::World>(
            cw::Services{s.log, s.random, s.app, s.audio, s.input, s.ads, analytics ? *analytics : s.analytics});
        for (const char* other : others)
            w->scenes().registerScene(other, [](cw::World& world) { world.create("Other"); });
        w->scenes().registerScene(scene, std::move(build));
    }
    void enterScene(const char* scene) {
        w->scenes().load(scene);
        step();
    }

private:
    std::string vehiclePrefix_;
};

// The player's bus as the pick-up scenes carry it: tagged "PlayerCar" with a body,
// collider, controller and engine sound; child 0 the stop view, child 1 the coin effect
// of the camera target (both hidden), child 2 the animated door.
struct PlayerBus {
    cw::GameObject& obj;
    cw::VehicleController& ctl;
    cw::Animator& door;
    cw::ObjectRef stopView, coinView;
};

inline PlayerBus makePlayerBus(cw::World& w) {
    cw::GameObject& b = make(w, "Bus");
    b.setTag("PlayerCar");
    b.addComponent<cw::Rigidbody>();
    b.addComponent<cw::BoxCollider>();
    auto& ctl = b.addComponent<cw::VehicleController>();
    b.addComponent<cw::AudioSource>();
    cw::ObjectRef stopView = make(w, "StopView", b.ref(), false).ref();
    cw::ObjectRef coinView = make(w, "CoinView", b.ref(), false).ref();
    auto& door = make(w, "Door", b.ref()).addComponent<cw::Animator>();
    return {b, ctl, door, stopView, coinView};
}

// One beat of a timeline: run the fixture this long (0: not at all), then each path
// must be shown (true) or hidden (false).
struct Beat {
    double seconds;
    std::vector<std::pair<std::string, bool>> shown;
};

// Works with any fixture that has run(seconds) and shown(path).
template <class Fixture>
void expectBeats(Fixture& f, const std::vector<Beat>& beats) {
    for (std::size_t i = 0; i < beats.size(); ++i) {
        if (beats[i].seconds > 0) f.run(beats[i].seconds);
        for (const auto& [path, want] : beats[i].shown) EXPECT_EQ(f.shown(path), want) << "beat " << i << ": " << path;
    }
}

// After a level is completed: the interstitial half a second in, "/Canvas/CompletePanel"
// at two and a half seconds. `beforePanel` checks what must still wait for the panel.
// Works with any fixture that has run(seconds), shown(path) and rec.
template <class Fixture, class BeforePanel>
void expectCompletionBeats(Fixture& f, BeforePanel beforePanel) {
    f.run(0.48);
    EXPECT_EQ(f.rec.ads.count("interstitial"), 0);
    f.run(0.04);
    EXPECT_EQ(f.rec.ads.count("interstitial"), 1);
    f.run(1.96);
    EXPECT_FALSE(f.shown("/Canvas/CompletePanel"));
    beforePanel();
    f.run(0.04);
    EXPECT_TRUE(f.shown("/Canvas/CompletePanel"));
}

} // namespace modetest
