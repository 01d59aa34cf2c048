#pragma once
// What the whole game needs of its content beyond sound scene files: every scene
// a script can load is in the build list, and every script class is placed in
// some scene of it.
#include <string>
#include <vector>

#include "platform/SceneFile.h"

namespace cw::app {

struct ReachRules {
    std::vector<std::string> loadedByCode;   // scene names the scripts load by name
    std::vector<std::string> scenesAllowed;  // loaded by code no player can reach
    std::vector<std::string> classes;        // script classes that must sit in a scene
    std::vector<std::string> classesAllowed;
    // Editor-set fields that name a scene to load: {"Loading", "scenename"}.
    std::vector<std::pair<std::string, std::string>> sceneFields;
};

// The game's own rules: its scene names, its registered scripts.
ReachRules gameReachRules();
// Every error found; none for a partial content folder.
std::vector<std::string> checkReach(const Content& content, const ReachRules& rules);

} // namespace cw::app
