#pragma once
// Where a level may be driven. A coach that leaves the area, or falls below its floor,
// is set back on the road where it was last on it, facing along the road, and a
// short message shows. The scene gives the area and the road, in this object's frame.
#include "platform/Array.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class PlayArea : public cw::Script {
public:
    cw::Array<cw::ObjectRef> vehicles;  // the first one shown is watched
    cw::Vec3 center;                    // of the area; only x and z count
    cw::Vec3 size{100, 0, 100};         // full width (x) and depth (z)
    float floor = -3;                   // below this height the coach has fallen
    cw::Array<cw::Vec3> road;           // the road's centre line, in driving order
    float roadWidth = 12;               // within half of it the coach is on the road
    cw::ObjectRef message;              // shown for `messageSeconds` after a set-back
    float messageSeconds = 3;
    int setBacks = 0;                   // how many so far (read-out)

    void fixedUpdate() override;
    void update() override;

    // Whether a point (world) lies inside the area and above its floor.
    bool contains(cw::Vec3 world) const;

    static void describe(cw::ClassBuilder<PlayArea>& c);

private:
    struct OnRoad {
        cw::Vec3 at;    // local, on the centre line
        float yaw = 0;  // local, degrees along the road
    };
    cw::GameObject* watched();
    OnRoad nearestOnRoad(cw::Vec3 local, float& distance) const;
    void setBack(cw::GameObject& coach);

    cw::ObjectRef watched_;
    OnRoad last_;
    float messageLeft_ = 0;
};
