/*
 * Checks the stops of each driven level against their rows, their poses and the road beneath them.
 * `place` flattens a scene into a map from path to ground position, with a separate list that
 * keeps the file's order. `checkLevelRows` looks through that list for manager components, and
 * `checkRoute` follows each manager's `levels` to the objects below those roots. The placements
 * point into the parsed scene, so that tree must outlive them and stay unchanged.
 */
#include "app/ContentLevels.h"
#include "app/ContentJson.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace cw::app {

namespace {

using json = nlohmann::json;

constexpr int kPumpPose = 9;          // the pump snaps the bus to this stop pose in every level
constexpr double kAlongRoad = 15;     // degrees a stop pose may turn from its stretch of road
constexpr double kPi = 3.14159265358979323846;

// Placement on the ground: the levels turn only about the vertical axis.
struct Placed {
    // Borrowed from the parsed scene, not owned.
    const json* o = nullptr;
    std::string path;
    double x = 0, z = 0, yaw = 0;
};

// Reads element `i` of an array field; a missing field, a short array or a non-number gives the
// fallback.
double num(const json& o, const char* key, int i, double fallback = 0) {
    if (!o.contains(key) || !o[key].is_array() || o[key].size() <= static_cast<size_t>(i) || !o[key][i].is_number())
        return fallback;
    return o[key][i].get<double>();
}

// Visits a parent before its children, in file order. `order` is needed beside the map because the
// map sorts by text, putting Stop10 before Stop2, and the pose numbers depend on the file's order.
void place(const json& objects, const Placed& parent, std::map<std::string, Placed>& out,
           std::vector<std::string>& order) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
        if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) continue;
        Placed p;
        p.o = &o;
        p.path = parent.path + "/" + o["name"].get<std::string>();
        const double lx = num(o, "position", 0), lz = num(o, "position", 2);
        const double r = parent.yaw * kPi / 180;
        // Yaw turns +z towards +x: under a parent at yaw 90, a child at local z 10 lands 10
        // further along x, with z unchanged.
        p.x = parent.x + lx * std::cos(r) + lz * std::sin(r);
        p.z = parent.z - lx * std::sin(r) + lz * std::cos(r);
        p.yaw = parent.yaw + num(o, "rotation", 1);
        // The first object with a given path keeps it. A later namesake's children are still
        // visited and added if their own paths are new.
        if (!out.count(p.path)) {
            out[p.path] = p;
            order.push_back(p.path);
        }
        if (o.contains("children")) place(o["children"], p, out, order);
    }
}

const json* component(const json& o, const std::string& type) {
    if (!o.contains("components") || !o["components"].is_array()) return nullptr;
    for (const json& c : o["components"])
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

std::string text(const json& c, const char* key) {
    return c.contains(key) && c[key].is_string() ? c[key].get<std::string>() : std::string();
}

// Brings an angle into -180 to 180, so that headings either side of north compare as close: 350
// becomes -10 and -190 becomes 170.
double wrap(double degrees) {
    double d = std::fmod(degrees, 360);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// A straight stretch of road (a `Road<n>` plane) under the level that holds the point.
const Placed* stretchUnder(const std::vector<const Placed*>& roads, double x, double z) {
    // Where stretches overlap, the first in file order is taken.
    for (const Placed* r : roads) {
        // Indexing "looks" relies on `isStretch` having found it. Without a size both extents are
        // 0 and just the plane's own centre matches.
        const double w = num((*r->o)["looks"], "size", 0), len = num((*r->o)["looks"], "size", 2);
        const double a = r->yaw * kPi / 180, dx = x - r->x, dz = z - r->z;
        // The reverse of the turn in `place`: for a road at yaw 90, a point 20 away along x has
        // along = 20 and across = 0.
        const double along = dx * std::sin(a) + dz * std::cos(a), across = dx * std::cos(a) - dz * std::sin(a);
        if (std::abs(along) <= len / 2 && std::abs(across) <= w / 2) return r;
    }
    return nullptr;
}

// Accepts "Road" followed by digits alone: Road12 passes, Road and RoadSign do not.
bool isStretch(const Placed& p) {
    const std::string name = (*p.o)["name"].get<std::string>();
    if (name.size() < 5 || name.rfind("Road", 0) != 0) return false;
    // The cast matters because isdigit is undefined for negative char values.
    for (size_t i = 4; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return p.o->contains("looks") && (*p.o)["looks"].is_object();
}

void checkRoute(const std::string& file, const json& manager, const std::map<std::string, Placed>& placed,
                const std::vector<std::string>& order, std::vector<std::string>& errors) {
    static const std::set<std::string> stopTags = {"parking", "Drop", "Drop1", "Pump"};
    static const std::set<std::string> endings = {"Drive", "DriveWithVehicleCamera", "Complete"};
    if (!manager.contains("levels") || !manager["levels"].is_array()) return;
    // Starts at 0 and runs on from one level to the next without being reset.
    int pose = 0;  // stop poses are numbered over the rows in level order
    for (size_t k = 0; k < manager["levels"].size(); ++k) {
        // An entry that is not a string becomes an empty path; placed paths start with "/", so the
        // lookup below skips it.
        const std::string root = manager["levels"][k].is_string() ? manager["levels"][k].get<std::string>() : "";
        const std::string level = file + ": route level " + std::to_string(k + 1) + " (" + root + ")";
        if (!placed.count(root)) continue;  // the scene check reports the reference
        // The slash added to the root keeps /Level1 from also taking in the objects of /Level10.
        std::vector<const Placed*> inside, roads;
        for (const std::string& path : order)
            if (path.rfind(root + "/", 0) == 0) {
                inside.push_back(&placed.at(path));
                if (isStretch(placed.at(path))) roads.push_back(&placed.at(path));
            }
        std::map<std::string, int> rows;
        for (const Placed* p : inside) {
            const std::string tag = p->o->value("tag", "");
            const json* row = component(*p->o, "RouteStop");
            if (!row) {
                // An object with neither a stop tag nor a row is ordinary scenery and passes
                // silently.
                if (stopTags.count(tag))
                    errors.push_back(level + ": " + p->path + " is a \"" + tag + "\" volume with no stop row (RouteStop)");
                continue;
            }
            if (!stopTags.count(tag)) {
                errors.push_back(level + ": " + p->path + " has a stop row but is no stop volume (tag \"" + tag + "\")");
                continue;
            }
            // Counted before the pose is looked at, so a stop with a bad pose still adds to the
            // totals checked after the loop. Those allow two "parking" stops, any number of "Pump"
            // and one of each other tag.
            ++rows[tag];
            const std::string at = level + ": the \"" + tag + "\" stop " + p->path;
            const std::string posePath = text(*row, "pose");
            // Taken before the pose is looked up, so a stop with a missing pose still uses up its
            // number and later stops keep theirs. Rows on objects without a stop tag take no
            // number.
            const int number = pose++;
            if (!placed.count(posePath)) {
                errors.push_back(at + " has no pose to snap to");
                continue;
            }
            // Counting from 0, number 9 belongs to the tenth stop row.
            if (tag == "Pump" && number != kPumpPose)
                errors.push_back(at + ": the pump snaps the bus to stop pose " + std::to_string(kPumpPose) +
                                 " in every level, and this pump's pose is number " + std::to_string(number));
            if (tag != "Pump") {
                // An absent "then" means Complete, but one that is not a string reads as empty and
                // is reported.
                const std::string then = row->contains("then") ? text(*row, "then") : "Complete";
                if (!endings.count(then))
                    errors.push_back(at + " ends with \"" + then + "\", which is none of Drive, DriveWithVehicleCamera, Complete");
                if (tag == "parking" && (!row->contains("passengers") || !(*row)["passengers"].is_array() ||
                                         (*row)["passengers"].empty()))
                    errors.push_back(at + " boards nobody");
                // Boarding stops need passengers, the other stops a group; `text` makes a missing
                // group and a non-string one look alike.
                if (tag != "parking" && text(*row, "group").empty()) errors.push_back(at + " lets nobody off");
            }
            const Placed& bay = placed.at(posePath);
            const Placed* road = stretchUnder(roads, bay.x, bay.z);
            if (!road) {
                errors.push_back(at + ": its pose " + posePath + " is on no stretch of the level's road");
                continue;
            }
            // The sign is kept for the message. A road's yaw has a direction, so a pose facing the
            // opposite way is 180 degrees off and is reported.
            const double off = wrap(bay.yaw - road->yaw);
            if (std::abs(off) > kAlongRoad) {
                char turn[32];
                std::snprintf(turn, sizeof turn, "%.0f", off);
                errors.push_back(at + ": its pose " + posePath + " is turned " + turn + " degrees from its road " +
                                 road->path);
            }
        }
        // Only the first of each runs, or the first two boarding stops (told apart by `Count`).
        for (auto& [tag, n] : rows)
            if (n > (tag == "parking" ? 2 : tag == "Pump" ? n : 1))
                errors.push_back(level + ": " + std::to_string(n) + " \"" + tag + "\" stops, of which only the first " +
                                 (tag == "parking" ? "two run" : "runs"));
    }
}

} // namespace

std::vector<std::string> checkLevelRows(const Content& content) {
    std::vector<std::string> errors;
    for (const std::string& scene : content.buildList) {
        json j = sceneForChecks(content, scene);
        if (j.is_discarded() || !j.contains("objects")) continue;  // the scene check reports it
        std::map<std::string, Placed> placed;
        std::vector<std::string> order;
        // The empty parent puts top-level objects at "/Name", the form in which `levels` and
        // "pose" must name their targets.
        place(j["objects"], Placed{}, placed, order);
        const std::string file = scene + ".json";
        // Each manager found gets its own `checkRoute` call, so pose numbers start again from 0
        // for it.
        for (const std::string& path : order)
            if (const json* m = component(*placed.at(path).o, "Gamemanger_Lumbrix")) checkRoute(file, *m, placed, order, errors);
    }
    return errors;
}

} // namespace cw::app
