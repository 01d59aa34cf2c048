#pragma once
// A scene file as the whole-game checks read it: through the game's own bounded reader (a FIFO
// or a huge file is refused, not waited on) and no deeper than the loader accepts, so the checks
// may walk it by recursion. What is refused here the scene check reports.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/SceneFile.h"

namespace cw::app {

// A discarded value when the scene cannot be read, is not an object, or nests too deep.
nlohmann::json sceneForChecks(const Content& content, const std::string& scene);

} // namespace cw::app
