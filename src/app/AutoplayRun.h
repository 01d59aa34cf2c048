#pragma once
// `coachway --autoplay MODE [LEVEL|all]`: every chosen level played by the autoplay
// driver from a fresh store, with a table of outcomes and how fast the game ran.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace cw::app {

struct RunnerConfig;

struct AutoplayMode {
    const char* name;   // "pickup"
    const char* scene;  // "GamePlay"
    const char* route;  // the mode's name on its routes (AutoRoute.mode)
    // Makes `level` (0-based) the chosen one, as the mode's level list would.
    void (*choose)(int level);
};
const std::vector<AutoplayMode>& autoplayModes();
const AutoplayMode* findAutoplayMode(const std::string& name);

// One level played headless from a fresh store, with `o.seed` as the driver's jitter
// and `o.frame` / `o.seconds` as frame time and limit.
struct AutoplayLevel {
    int level = 0;         // 0-based
    std::string outcome;   // "completed", "failed", "timed out", "no route", "no scene"
    double game = 0, wall = 0;
    std::string trace;
};
// `host` lets a window stand in: its audio, and a draw after every frame (the run
// ends, "closed", when that returns false).
AutoplayLevel playAutoplayLevel(const AutoplayMode& mode, int level, const Options& o,
                                const std::function<void(RunnerConfig&)>& host = {});

// Headless: exit 0 only when every chosen level was completed. MODE "all" plays
// every level of every mode and ends with the game/wall figure of the whole suite.
int runAutoplay(const Options& o, std::ostream& out, std::ostream& err,
                const std::function<void(RunnerConfig&)>& host = {});

struct RunnerConfig;
// For the window's frame bench of a scene: --scene NAME left standing while `host` draws
// every frame, until the window says stop. Saved progress lives in memory only.
int showSceneInWindow(const Options& o, std::ostream& err, const std::function<void(RunnerConfig&)>& host);

} // namespace cw::app
