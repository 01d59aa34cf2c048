/*
 * Reads the model table from JSON and picks a model or ground texture for a scene object by its
 * name and shape. Loading fills a map of models and an ordered list of rules; choosing walks the
 * rules and then looks the model up in the map. Apart from the table, the file also follows a
 * door's animator flags from frame to frame and reads the number at the end of a name.
 */
#include "app/window/Models.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>

#include "platform/Components.h"
#include "platform/Services.h"

namespace cw {

namespace {

// Anything but a three-element array gives the fallback; a non-numeric element throws, which load
// catches.
Vec3 vec(const nlohmann::json& j, Vec3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

void tile(const nlohmann::json& j, float& u, float& v) {
    if (j.is_array() && j.size() == 2) {
        u = j[0].get<float>();
        v = j[1].get<float>();
    }
}

} // namespace

bool DoorLatch::update(const Animator& an) {
    const bool openFlag = an.getBool("doorOpen") || an.getBool("Door_Opner") || an.getBool("OpenDoor");
    const bool closeFlag = an.getBool("doorClose") || an.getBool("CloseDoor");
    // Only changes since the last call count, so an open flag left on does not reopen a door that
    // a close flag has shut. The close flag is tested last and wins if both come on in the same
    // frame.
    if (openFlag && !lastOpen_) open_ = true;
    if (!openFlag && lastOpen_) open_ = false;
    if (closeFlag && !lastClose_) open_ = false;
    lastOpen_ = openFlag;
    lastClose_ = closeFlag;
    return open_;
}

// Closing brackets and spaces at the end are skipped first, so "Coach (4)" also gives 4.
int trailingNumber(const std::string& name) {
    size_t end = name.size();
    while (end > 0 && (name[end - 1] == ')' || name[end - 1] == ' ')) --end;
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    // At most six digits are accepted, which keeps std::stoi within the range of int.
    if (start == end || end - start > 6) return -1;
    return std::stoi(name.substr(start, end - start));
}

void Models::load(const std::filesystem::path& file, LogService& log) {
    std::ifstream in(file);
    if (!in) {
        log.warn("no model table " + file.string() + ": objects are drawn as plain shapes");
        return;
    }
    try {
        nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& [name, parts] : doc.at("models").items()) {
            Model m;
            for (const auto& p : parts) {
                ModelPart part;
                part.shape = p.at("shape").get<std::string>();
                part.at = vec(p.value("at", nlohmann::json()), {});
                part.size = vec(p.value("size", nlohmann::json()), Vec3::one());
                part.color = p.value("color", "body");
                part.role = p.value("role", "");
                part.texture = p.value("texture", "");
                tile(p.value("tile", nlohmann::json()), part.tileU, part.tileV);
                m.parts.push_back(std::move(part));
            }
            models_[name] = std::move(m);
        }
        // File order is kept and matters: choose stops at the first rule that fits, so a specific
        // rule has to come before a broader prefix.
        for (const auto& r : doc.at("rules")) {
            Rule rule;
            rule.name = r.at("name").get<std::string>();
            rule.shape = r.value("shape", "");
            rule.model = r.value("model", "");
            rule.prefix = r.value("prefix", false);
            rule.variants = r.value("variants", 0);
            if (r.contains("texture")) {
                GroundLook g;
                g.texture = r["texture"].get<std::string>();
                // A stretched texture keeps the tile sizes at 0, even if the rule also gives a
                // tile.
                if (!r.value("stretch", false)) tile(r.value("tile", nlohmann::json()), g.tileU, g.tileV);
                g.alongV = r.value("along", "v") == "v";
                g.tint = r.value("tint", true);
                g.wall = r.value("wall", false);
                g.layer = r.value("layer", 1);
                rule.ground = g;
            }
            rules_.push_back(std::move(rule));
        }
    } catch (const std::exception& e) {
        log.warn("model table " + file.string() + " is broken (" + e.what() + "): objects are drawn as plain shapes");
        // An error may come after some entries were stored, so both tables are emptied rather than
        // leaving half a set in use.
        rules_.clear();
        models_.clear();
    }
}

// The pointer leads into the map, so it is good only until the table is cleared or that model is
// replaced.
const Model* Models::find(const std::string& name) const {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
}

ModelChoice Models::choose(const std::string& name, const std::string& shape, int number) const {
    for (const Rule& r : rules_) {
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a prefix test.
        bool named = r.prefix ? name.rfind(r.name, 0) == 0 : name == r.name;
        if (!named || (!r.shape.empty() && r.shape != shape)) continue;
        ModelChoice c;
        c.ground = r.ground;
        if (!r.model.empty()) {
            std::string m = r.model;
            // The variant number is added to the model's name: with 3 variants, object 7 gets
            // suffix 1, and an object without a number gets 0.
            if (r.variants > 0) m += std::to_string(number >= 0 ? number % r.variants : 0);
            c.model = find(m);
        }
        // The search ends here even if the named model was not found; the model is then null and
        // any ground look still applies.
        return c;
    }
    return {};
}

} // namespace cw
