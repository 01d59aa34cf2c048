#pragma once
// The way a level is driven, kept beside the level for the autoplay driver: the
// points to pass with their speeds, where to stop and what to wait for there, the
// buttons a player presses when they show, and what tells the level is over.
// Data only: nothing in the game reads it.
#include <string>

#include "platform/Array.h"
#include "platform/Math.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Script.h"

// One point of the route, in the frame of the route's object. `speed` is the
// target in km/h on the way to it; below 0 the leg to it is driven in reverse.
struct AutoPoint {
    cw::Vec3 position;
    float speed = 30;
    static void describe(cw::RecordBuilder<AutoPoint>& b) {
        b.name("AutoPoint").field("position", &AutoPoint::position).field("speed", &AutoPoint::speed);
    }
};

// A halt at point `point`. It applies while `volume` is shown, or while the object at
// path `named` is (for stops copied in as the level runs); with neither, always.
// The vehicle comes to rest below `slow` km/h, facing `heading` degrees (in the
// route's frame) within `tolerance`, then waits: "shown" / "hidden" until `what` is,
// "cycle" until `what` has been hidden and then shown again, "seconds" for `seconds`.
// For the others `seconds` is how long to wait before driving on regardless (0: no limit).
// The halt counts as reached within `reach` metres of its point (below 0: the driver's own
// margin), for bays that hold the vehicle as soon as it is inside.
struct AutoStop {
    int point = 0;
    cw::ObjectRef volume;
    std::string named;
    float heading = 0;
    float tolerance = 180;
    float slow = 1;
    std::string until = "seconds";
    cw::ObjectRef what;
    float seconds = 0;
    float reach = -1;
    static void describe(cw::RecordBuilder<AutoStop>& b) {
        b.name("AutoStop")
            .field("point", &AutoStop::point)
            .field("volume", &AutoStop::volume)
            .field("named", &AutoStop::named)
            .field("heading", &AutoStop::heading)
            .field("tolerance", &AutoStop::tolerance)
            .field("slow", &AutoStop::slow)
            .field("until", &AutoStop::until)
            .field("what", &AutoStop::what)
            .field("seconds", &AutoStop::seconds)
            .field("reach", &AutoStop::reach);
    }
};

class AutoRoute : public cw::Script {
public:
    std::string mode;                    // "pickup", "parking", ... as on the command line
    int level = 0;                       // 0-based, as the mode's level list counts
    cw::Array<cw::ObjectRef> vehicles;   // the first one shown is driven
    cw::Array<AutoPoint> points;
    cw::Array<AutoStop> stops;
    cw::Array<cw::ObjectRef> buttons;    // pressed whenever shown and interactable
    cw::Array<cw::ObjectRef> completed;  // any of these shown: the level is won
    cw::Array<cw::ObjectRef> failed;     // any of these shown: the level is lost
    bool loop = false;                   // after the last point, on from the first
    int cycles = 0;                      // this many halts done also wins (a level without an end)

    static void describe(cw::ClassBuilder<AutoRoute>& c);
};
