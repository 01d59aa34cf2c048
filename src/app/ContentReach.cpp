/*
 * Reads the scenes of the build list, collects the component types and the scene names found in
 * them, and compares these with what the rules ask for. gameReachRules fills the rules from the
 * scene names in SceneId and the registered classes, so a newly registered script is checked
 * without a change here. checkReach gathers everything first and compares afterwards, because a
 * class may sit in any one of the scenes.
 */
#include "app/ContentReach.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/Reflection.h"
#include "state/SceneId.h"

namespace cw::app {

namespace {

using json = nlohmann::json;

bool contains(const std::vector<std::string>& list, const std::string& x) {
    return std::find(list.begin(), list.end(), x) != list.end();
}

struct SceneUses {
    std::set<std::string> classes;
    std::map<std::string, std::string> namedScenes;  // scene -> "Class.field in SCENE"
};

// Goes down through the children with the same `uses`, so one set builds up over all scenes.
// Entries of an unexpected shape are passed over without an error.
void walk(const json& objects, const std::string& scene, const ReachRules& rules, SceneUses& uses) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
        if (!o.is_object()) continue;
        if (o.contains("components") && o["components"].is_array()) {
            for (const json& c : o["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                const std::string type = c["type"].get<std::string>();
                uses.classes.insert(type);
                for (auto& [cls, field] : rules.sceneFields) {
                    if (cls != type || !c.contains(field) || !c[field].is_string()) continue;
                    const std::string name = c[field].get<std::string>();
                    // emplace keeps the first entry for a name, so a scene named in several places
                    // is reported once, with the first place found.
                    if (!name.empty()) uses.namedScenes.emplace(name, cls + "." + field + " in " + scene);
                }
            }
        }
        if (o.contains("children")) walk(o["children"], scene, rules, uses);
    }
}

} // namespace

ReachRules gameReachRules() {
    ReachRules r;
    r.loadedByCode.assign(std::begin(SceneId::all), std::end(SceneId::all));
    // Only a timed sequence that no operation starts loads it.
    r.scenesAllowed = {SceneId::MenuHighwayRacer};
    // Reads the registry as it is at this moment, so scripts must be registered before the rules
    // are made.
    for (const ClassInfo* c : Registry::get().all())
        if (c->isScript) r.classes.push_back(c->name);
    // Placed on objects, they do nothing at run time.
    r.classesAllowed = {"TouchScreen", "Sample", "vehicleProperties"};
    r.sceneFields = {{"splash", "Scenename"}, {"Loading", "scenename"}};
    return r;
}

std::vector<std::string> checkReach(const Content& content, const ReachRules& rules) {
    std::vector<std::string> errors;
    if (content.partial) return errors;
    SceneUses uses;
    for (const std::string& scene : content.buildList) {
        std::ifstream in(content.sceneFile(scene));
        // Parses without exceptions: a file that is missing or broken gives a discarded value and
        // is skipped below. Classes placed only in such a scene then count as absent.
        json j = json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object()) continue;  // the scene check reports it
        if (j.contains("objects")) walk(j["objects"], scene, rules, uses);
        // Templates count like placed objects, so a script that exists only in a template is still
        // found.
        if (j.contains("templates")) walk(j["templates"], scene, rules, uses);
    }
    const std::string list = (content.dir / "build.json").string();
    for (const std::string& name : rules.loadedByCode)
        if (!contains(content.buildList, name) && !contains(rules.scenesAllowed, name))
            errors.push_back(list + ": scene \"" + name + "\", which the scripts load, is not in the build list");
    // The exemptions in scenesAllowed don't apply here: a scene named by a field must be in the
    // build list.
    for (auto& [name, where] : uses.namedScenes)
        if (!contains(content.buildList, name))
            errors.push_back(list + ": scene \"" + name + "\", named by " + where + ", is not in the build list");
    for (const std::string& cls : rules.classes)
        if (!uses.classes.count(cls) && !contains(rules.classesAllowed, cls))
            errors.push_back(list + ": script class \"" + cls + "\" is in no scene of the build list");
    return errors;
}

} // namespace cw::app
