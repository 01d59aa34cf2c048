#pragma once
// An arrow floating over the driven coach, turned towards where to go next: the first
// of `targets` that is shown and not yet reached, else (with `markers`) the nearest
// stop still carrying a minimap marker. With nowhere to go the arrow hides.
#include "platform/Array.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class GuideArrow : public cw::Script {
public:
    cw::Array<cw::ObjectRef> vehicles;  // the first one shown is followed
    cw::Array<cw::ObjectRef> targets;   // in the order they are driven to
    bool markers = false;               // also the stops with a minimap marker, nearest first
    cw::ObjectRef pointer;              // the arrow's shape, pointing along its own +z
    float height = 5;                   // m above the coach
    float ahead = 3;                    // m ahead of the coach's centre
    float reach = 12;                   // m: a target this near counts as reached

    void lateUpdate() override;

    static void describe(cw::ClassBuilder<GuideArrow>& c);

private:
    cw::GameObject* goal(const cw::GameObject& coach);
    int reached_ = 0;  // targets before this one are done
};
