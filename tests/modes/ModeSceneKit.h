#pragma once
// Scene building and stepping shared by the mode fixtures: each fixture builds its
// own small scene from these and keeps only what its mode needs.
#include <string>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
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

} // namespace modetest
