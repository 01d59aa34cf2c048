#pragma once
// Scene building and stepping shared by the mode fixtures: each fixture builds its
// own small scene from these and keeps only what its mode needs.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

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

} // namespace modetest
