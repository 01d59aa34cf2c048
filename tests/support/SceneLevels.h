#pragma once
// How many levels a mode's scene holds, read from the scene file: the length of its
// manager's array of level roots. Tests loop over these rather than a count of their own.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace cwtest {

struct LevelArray {
    const char* mode;     // the autoplay mode
    const char* scene;
    const char* manager;  // the script holding the level roots
    const char* field;
};
inline constexpr LevelArray kLevelArrays[] = {
    {"pickup", "GamePlay", "GamePlayScript", "Level"},         {"offroad", "Gameplay", "Gameplay", "Level"},
    {"mode3", "Gameplay_mode3", "Gameplay3_Lumbrix", "Level"}, {"city", "Citymode", "GMcity", "levels"},
    {"maze", "Mazemode", "Mazemode", "levelz"},                {"parking", "Parking", "GamePlay_Lumbrix", "levelstwo"},
    {"route", "Gameplay", "Gamemanger_Lumbrix", "levels"},
};

inline nlohmann::json sceneJson(const std::filesystem::path& content, const std::string& scene) {
    std::ifstream in(content / "scenes" / (scene + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

template <class Fn> void eachComponent(const nlohmann::json& object, const Fn& fn) {
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) fn(c);
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) eachComponent(child, fn);
}

// -1 when the scene has no such manager.
inline int levelsIn(const nlohmann::json& scene, const std::string& manager, const std::string& field) {
    int levels = -1;
    if (!scene.is_object()) return levels;
    for (const nlohmann::json& o : scene.value("objects", nlohmann::json::array()))
        eachComponent(o, [&](const nlohmann::json& c) {
            if (c.value("type", "") == manager) levels = static_cast<int>(c.value(field, nlohmann::json::array()).size());
        });
    return levels;
}

// The levels of an autoplay mode in the game's content (free mode: one).
inline int modeLevels(const std::string& mode, const std::filesystem::path& content = COACHWAY_CONTENT_DIR) {
    for (const LevelArray& a : kLevelArrays)
        if (mode == a.mode) return levelsIn(sceneJson(content, a.scene), a.manager, a.field);
    return 1;
}

} // namespace cwtest
