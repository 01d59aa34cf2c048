/*
 * Finds gaps in the borders of a scene's driving areas by sampling points along them. `walk` first
 * flattens the object tree into one `Scene` of world-space boxes, areas and parent paths; it must
 * finish before the checks start, because a wall may come later in the tree than the area it
 * closes. `checkSceneBounds` then pairs routes with areas by parent and hands each area to
 * `checkArea`, which puts its samples to `walled` and `ground`. Findings are returned as text, and
 * scenes that cannot be parsed yield none.
 */
#include "app/ContentBounds.h"
#include "app/ContentJson.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace cw::app {

namespace {

using json = nlohmann::json;

constexpr float kStep = 1.0f;       // m between the points looked at along an edge
constexpr float kWallReach = 1.5f;  // m: a wall this close to the edge closes it
constexpr float kWallTop = 1.0f;    // m above the ground a wall must reach
constexpr float kStandsOn = 0.25f; // m: a wall's foot this near the ground stands on it
constexpr float kBeyond = 2.0f;     // m past the edge the ground must go on
constexpr float kShortest = 3.0f;   // m: a gap narrower than a coach is no opening

// Scales, then turns, then moves. `walk` multiplies nested scales axis by axis, so a turned child
// under an unevenly scaled parent is not sheared.
struct Frame {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    Vec3 apply(Vec3 p) const { return position + rotation * Vec3{p.x * scale.x, p.y * scale.y, p.z * scale.z}; }
};

// `half` already includes the scale, so `local` undoes just the move and the turn, and its result
// compares directly with `half`.
struct Solid {
    Vec3 center;
    Quat rotation;
    Vec3 half;
    float reach;  // bounding radius, to skip far boxes quickly
    // The point in the box's frame, measured from its centre.
    Vec3 local(Vec3 p) const { return rotation.inverse() * (p - center); }
};

// `center`, `size` and `road` stay in the area's own frame; `frame` takes them to world space.
struct Area {
    std::string path;
    Frame frame;
    Vec3 center;
    Vec3 size;
    std::vector<Vec3> road;
};

struct Scene {
    std::vector<Solid> solids;
    std::vector<Area> areas;
    std::vector<std::string> routeParents, areaParents;
};

// One bad element drops all three: [1, "a", 3] gives the fallback, not a partly read vector.
Vec3 vec(const json& a, Vec3 fallback) {
    if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
        return fallback;
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

// The key is tested first because a const nlohmann object must not be indexed with a missing key.
Vec3 vec(const json& o, const char* key, Vec3 fallback) {
    return o.contains(key) ? vec(o[key], fallback) : fallback;
}

// An object without a string name is skipped together with its children, so walls below it close
// nothing.
void walk(const json& objects, const std::string& parent, const Frame& above, Scene& s) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
        if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) continue;
        const std::string path = parent + "/" + o["name"].get<std::string>();
        Vec3 scale = vec(o, "scale", {1, 1, 1});
        Frame f;
        f.position = above.apply(vec(o, "position", {}));
        f.rotation = above.rotation * Quat::euler(vec(o, "rotation", {}));
        f.scale = {above.scale.x * scale.x, above.scale.y * scale.y, above.scale.z * scale.z};
        if (o.contains("components") && o["components"].is_array()) {
            for (const json& c : o["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                const std::string type = c["type"].get<std::string>();
                // A trigger or a disabled box stops no coach, so neither may count as wall or
                // ground.
                if (type == "BoxCollider" && !c.value("isTrigger", false) && c.value("enabled", true)) {
                    Vec3 size = vec(c, "size", {1, 1, 1});
                    // A mirrored object has a negative scale; without fabs its half size would be
                    // negative and no point could lie inside.
                    Vec3 half{std::fabs(size.x * f.scale.x) / 2, std::fabs(size.y * f.scale.y) / 2,
                              std::fabs(size.z * f.scale.z) / 2};
                    s.solids.push_back({f.apply(vec(c, "center", {})), f.rotation, half, half.length()});
                } else if (type == "PlayArea") {
                    Area a{path, f, vec(c, "center", {}), vec(c, "size", {100, 0, 100}), {}};
                    if (c.contains("road") && c["road"].is_array())
                        for (const json& p : c["road"]) a.road.push_back(vec(p, Vec3{}));
                    s.areas.push_back(std::move(a));
                    // Stores the parent's path, not the object's own: /L1/Route and /L1/Area both
                    // give /L1, which is how the two are found to be side by side.
                    s.areaParents.push_back(parent);
                } else if (type == "AutoRoute") {
                    s.routeParents.push_back(parent);
                }
            }
        }
        if (o.contains("children")) walk(o["children"], path, f, s);
    }
}

// For a box 2 m high standing on the ground, q.y is -1: the foot test gives -0.75 >= -1 and the
// top test 0 <= 1, so it counts. Raised by 0.5 m, q.y is -1.5 and the foot test fails.
bool walled(const Scene& s, Vec3 p) {
    for (const Solid& b : s.solids) {
        // Must never skip a box the exact test would accept. That test lets a point lie at most
        // 1.5, 0.25 and 1.5 m outside the box, about 2.14 m in all, within the 2.5 m allowed here.
        if ((b.center - p).length() > b.reach + kWallReach + kWallTop) continue;
        Vec3 q = b.local(p);  // p is on the ground: the wall stands on it and reaches kWallTop above
        if (std::fabs(q.x) <= b.half.x + kWallReach && std::fabs(q.z) <= b.half.z + kWallReach &&
            q.y + kStandsOn >= -b.half.y && q.y + kWallTop <= b.half.y)
            return true;
    }
    return false;
}

bool ground(const Scene& s, Vec3 p) {
    for (const Solid& b : s.solids) {
        if ((b.center - p).length() > b.reach) continue;
        Vec3 q = b.local(p);
        if (std::fabs(q.x) <= b.half.x && std::fabs(q.y) <= b.half.y && std::fabs(q.z) <= b.half.z) return true;
    }
    return false;
}

// Gives x and z rounded to whole numbers, so (12.4, 3, 87.6) reads "(12, 88)"; snprintf cuts the
// text at the buffer's end for huge values.
std::string where(Vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.z));
    return text;
}

void checkArea(const std::string& scene, const Scene& s, const Area& a, std::vector<std::string>& errors) {
    const float hx = a.size.x / 2, hz = a.size.z / 2;
    const Vec3 c = a.center;
    // A coach set back on a road outside the area would be set back again every step.
    for (const Vec3& p : a.road)
        if (std::fabs(p.x - c.x) > hx || std::fabs(p.z - c.z) > hz) {
            errors.push_back("scene \"" + scene + "\": " + a.path + ": its road point " + where(a.frame.apply(p)) +
                             " lies outside the area");
            // One point outside is enough to report the area, so the rest are not listed.
            break;
        }
    // The edges lie at height 0 of the area's frame, so the object's position sets the ground
    // level and the height in `center` plays no part.
    struct Edge {
        const char* name;
        Vec3 from, to, out;
    } edges[] = {
        {"north", {c.x - hx, 0, c.z + hz}, {c.x + hx, 0, c.z + hz}, {0, 0, 1}},
        {"south", {c.x - hx, 0, c.z - hz}, {c.x + hx, 0, c.z - hz}, {0, 0, -1}},
        {"east", {c.x + hx, 0, c.z - hz}, {c.x + hx, 0, c.z + hz}, {1, 0, 0}},
        {"west", {c.x - hx, 0, c.z - hz}, {c.x - hx, 0, c.z + hz}, {-1, 0, 0}},
    };
    for (const Edge& e : edges) {
        const float len = (e.to - e.from).length();
        // An edge of no length would divide by zero; with a zero direction its single sample is
        // its corner.
        const Vec3 along = len > 0 ? (e.to - e.from) / len : Vec3{};
        // Turned to world space because it is added after `apply`; being unscaled, it keeps
        // `kBeyond` a distance in metres.
        const Vec3 out = a.frame.rotation * e.out;
        float openFrom = -1, lastOpen = 0;
        // Ends the open stretch, if there is one; a negative `openFrom` means none. Each sample
        // stands for one step, hence the added `kStep`: open samples at 10, 11 and 12 make 12 - 10
        // + 1 = 3 and are reported, while 10 and 11 make 2 and are not.
        auto report = [&](float until) {
            if (openFrom < 0) return;
            if (until - openFrom + kStep >= kShortest)
                errors.push_back("scene \"" + scene + "\": " + a.path + ": the " + e.name + " edge is open from " +
                                 where(a.frame.apply(e.from + along * openFrom)) + " to " +
                                 where(a.frame.apply(e.from + along * until)) +
                                 ": no wall stands there and the ground ends");
            openFrom = -1;
        };
        for (float t = 0; t <= len; t += kStep) {
            Vec3 p = a.frame.apply(e.from + along * t);
            // The ground is probed 0.1 m down so that the point falls inside a box whose top is
            // level with the edge, not on its very surface.
            bool closed = walled(s, p) || ground(s, p + out * kBeyond + Vec3{0, -0.1f, 0});
            if (closed) {
                report(lastOpen);
            } else {
                if (openFrom < 0) openFrom = t;
                lastOpen = t;
            }
        }
        // A stretch still open at the corner has no closed sample after it to report it.
        report(lastOpen);
    }
}

} // namespace

// Parsing runs with exceptions off, so bad text comes back as a discarded value.
std::vector<std::string> checkSceneBounds(const std::string& scene, const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return {};  // the scene check reports it
    return checkSceneBounds(scene, j);
}

std::vector<std::string> checkSceneBounds(const std::string& scene, const json& j) {
    std::vector<std::string> errors;
    if (!j.contains("objects")) return errors;
    Scene s;
    walk(j["objects"], "", Frame{}, s);
    // Compares every route with every area's parent; several routes under one parent without an
    // area each add an error.
    for (const std::string& parent : s.routeParents) {
        bool found = false;
        for (const std::string& p : s.areaParents) found = found || p == parent;
        if (!found)
            errors.push_back("scene \"" + scene + "\": " + (parent.empty() ? std::string("/") : parent) +
                             ": a driven level with no PlayArea beside its AutoRoute");
    }
    for (const Area& a : s.areas) checkArea(scene, s, a, errors);
    return errors;
}

// `walk` recurses into children, so the trees come from `sceneForChecks`, which bounds their
// depth.
std::vector<std::string> checkBounds(const Content& content) {
    std::vector<std::string> errors;
    for (const std::string& scene : content.buildList) {
        json j = sceneForChecks(content, scene);
        if (j.is_discarded()) continue;  // the scene check reports it
        std::vector<std::string> found = checkSceneBounds(scene, static_cast<const json&>(j));
        errors.insert(errors.end(), found.begin(), found.end());
    }
    return errors;
}

} // namespace cw::app
