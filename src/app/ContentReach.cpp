/*
 * Compares what the game's scripts need with what the scenes of the build list hold, and gives
 * back one error text for each gap. gameReachRules() supplies the lists of needs; checkReach()
 * reads each listed scene once and passes its object trees to walk(), which gathers component
 * types and scene names into one SceneUses shared by the whole pass. The comparisons come after
 * the last scene is walked, because what one scene lacks another may hold.
 */
#include "app/ContentReach.h"
#include "app/ContentJson.h"

#include <algorithm>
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

// Walked with a list, not by recursion: a file may nest its objects as deep as it likes.
void walk(const json& roots, const std::string& scene, const ReachRules& rules, SceneUses& uses) {
    // Holds pointers into the caller's json, so that document must stay alive and unchanged until
    // the walk ends.
    std::vector<const json*> todo{&roots};
    while (!todo.empty()) {
        const json& objects = *todo.back();
        todo.pop_back();
        if (!objects.is_array()) continue;
        for (const json& o : objects) {
            if (!o.is_object()) continue;
            if (auto cs = o.find("components"); cs != o.end() && cs->is_array()) {
                for (const json& c : *cs) {
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                    const std::string type = c["type"].get<std::string>();
                    uses.classes.insert(type);
                    for (auto& [cls, field] : rules.sceneFields) {
                        if (cls != type || !c.contains(field) || !c[field].is_string()) continue;
                        const std::string name = c[field].get<std::string>();
                        // emplace keeps the first place found: a scene named by many fields gives
                        // one error, which points at the first one met.
                        if (!name.empty()) uses.namedScenes.emplace(name, cls + "." + field + " in " + scene);
                    }
                }
            }
            // Pushed whatever its type; a value that is no array is dropped when it is taken off
            // the list.
            if (auto ch = o.find("children"); ch != o.end()) todo.push_back(&*ch);
        }
    }
}

} // namespace

ReachRules gameReachRules() {
    ReachRules r;
    r.loadedByCode.assign(std::begin(SceneId::all), std::end(SceneId::all));
    // Only a timed sequence that no operation starts loads it.
    r.scenesAllowed = {SceneId::MenuHighwayRacer};
    // Read from the registry at the time of the call, so a newly registered script must sit in a
    // scene unless classesAllowed names it.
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
    std::set<std::string> built;
    for (const std::string& scene : content.buildList) {
        // Each scene once, in build-list order; a name that is no plain name is the scene check's.
        if (!built.insert(scene).second || scene.find('/') != std::string::npos || scene.find("..") != std::string::npos)
            continue;
        json j = sceneForChecks(content, scene);
        // Its name is already in built, so an unreadable scene is not reported as absent from the
        // list as well. Its components stay unseen, though, and a class placed only there is
        // reported below.
        if (j.is_discarded()) continue;  // the scene check reports it
        if (j.contains("objects")) walk(j["objects"], scene, rules, uses);
        if (j.contains("templates")) walk(j["templates"], scene, rules, uses);
    }
    const std::string list = (content.dir / "build.json").string();
    for (const std::string& name : rules.loadedByCode)
        if (!built.count(name) && !contains(rules.scenesAllowed, name))
            errors.push_back(list + ": scene \"" + name + "\", which the scripts load, is not in the build list");
    // scenesAllowed does not count here: a scene that a placed component names must be in the list
    // even if the code's own load of it is excused.
    for (auto& [name, where] : uses.namedScenes)
        if (!built.count(name))
            errors.push_back(list + ": scene \"" + name + "\", named by " + where + ", is not in the build list");
    for (const std::string& cls : rules.classes)
        if (!uses.classes.count(cls) && !contains(rules.classesAllowed, cls))
            errors.push_back(list + ": script class \"" + cls + "\" is in no scene of the build list");
    return errors;
}

} // namespace cw::app
