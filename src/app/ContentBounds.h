#pragma once
// What `--check-content` asks of every drivable level's edges: each level driven by an
// `AutoRoute` has a `PlayArea` beside it, and each stretch of that area's edge is closed,
// by a wall standing on it or by ground that goes on past it (where the set-back
// catches a coach before it can fall). An edge where the ground ends and no wall
// stands is open: a coach would drive off into nothing.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/SceneFile.h"

namespace cw::app {

// Every error found, one line each, naming the scene, the area and the open stretch.
std::vector<std::string> checkBounds(const Content& content);
// The same for one scene's text (`scene` names it in the messages).
std::vector<std::string> checkSceneBounds(const std::string& scene, const std::string& text);
std::vector<std::string> checkSceneBounds(const std::string& scene, const nlohmann::json& parsed);

} // namespace cw::app
