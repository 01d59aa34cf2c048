#pragma once
// What a level's own content must hold where a script reads its rows from the scene:
// every route stop volume carries its row and every row sits on a stop volume, the
// pump's row is the pose the pump snaps to, and each stop pose faces along its road.
// Each error names the scene file and the level.
#include <string>
#include <vector>

#include "platform/SceneFile.h"

namespace cw::app {

std::vector<std::string> checkLevelRows(const Content& content);

} // namespace cw::app
