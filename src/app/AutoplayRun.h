#pragma once
// `coachway --autoplay MODE [LEVEL|all]`: every chosen level played by the autoplay
// driver from a fresh store, with a table of outcomes and how fast the game ran.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace cw::app {

struct AutoplayMode {
    const char* name;   // "pickup"
    const char* scene;  // "GamePlay"
    const char* route;  // the mode's name on its routes (AutoRoute.mode)
    // Makes `level` (0-based) the chosen one, as the mode's level list would.
    void (*choose)(int level);
};
const std::vector<AutoplayMode>& autoplayModes();
const AutoplayMode* findAutoplayMode(const std::string& name);

// Headless: exit 0 only when every chosen level was completed.
int runAutoplay(const Options& o, std::ostream& out, std::ostream& err);

struct RunnerConfig;
// For the window: --autoplay MODE LEVEL played (or --scene NAME left standing) while
// `host` draws every frame, until the window says stop; a played level ends a few
// seconds after it is won or lost. Saved progress lives in memory only.
int showInWindow(const Options& o, std::ostream& err, const std::function<void(RunnerConfig&)>& host);

} // namespace cw::app
