#pragma once
// One row of the route stop tables, carried by the stop volume it belongs to
// ("parking", "Drop", "Drop1" or "Pump"): where the bus is snapped, who gets on or
// off, how long each step waits and how the stop ends. The level is the one whose
// root holds the volume; the numbered tables (`MIDPOS`, `Pasengers`, `OtherParking`,
// `Downs`) are filled from these rows in level order, stop by stop.
#include <string>
#include <vector>

#include "platform/Array.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Script.h"

class RouteStop : public cw::Script {
public:
    cw::ObjectRef pose;
    float settle = 2;                    // snapped, before the door opens
    cw::Array<cw::ObjectRef> passengers; // "parking": who boards
    cw::Array<cw::ObjectRef> waiting;    // stand at the stop, never called; numbered after who boards
    cw::ObjectRef group;                 // "Drop", "Drop1": who gets off
    float doorOpen = 0;
    cw::ObjectRef shown;                 // shown once the door closes (empty: nothing)
    cw::Array<cw::ObjectRef> standing;   // stand in the level, never shown by a stop; numbered after `shown`
    float afterClose = 0;                // wait after the door closes
    std::string then = "Complete";       // "Drive", "DriveWithVehicleCamera" or "Complete"

    static void describe(cw::ClassBuilder<RouteStop>& c);
};

// How a stop hands the bus back once the door has closed.
enum class RouteThen { Drive, DriveWithVehicleCamera, Complete };

// The stop rows of every route level, with the numbered tables they fill.
struct RouteStopTables {
    struct Row {
        int level = 0;
        std::string tag;
        int pose = -1;
        float settle = 2;
        std::vector<int> passengers;
        int group = -1;
        float doorOpen = 0;
        int shown = -1;
        float afterClose = 0;
        RouteThen then = RouteThen::Complete;
    };
    std::vector<Row> rows;             // level order, then the order of the volumes in their level
    std::vector<cw::ObjectRef> poses;  // MIDPOS
    std::vector<cw::ObjectRef> passengers;  // Pasengers
    std::vector<cw::ObjectRef> shown;  // OtherParking
    std::vector<cw::ObjectRef> groups; // Downs
    std::vector<std::string> problems; // rows that cannot be read, naming the level

    // The rows of `tag` in `level`, in order.
    std::vector<const Row*> of(int level, const std::string& tag) const;
};

// Reads the rows under each level root (switched off or not).
RouteStopTables collectRouteStops(const cw::Array<cw::ObjectRef>& levels);
// "Drive" and the others; false for a word that is none of them.
bool parseRouteThen(const std::string& word, RouteThen& out);
