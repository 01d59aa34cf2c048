/*
 * Plays the chosen levels of one mode or of all modes, one after another, each in its own
 * HeadlessRunner, then prints a table and gives an exit code. A table of modes supplies the scene,
 * the route name and the function that picks a level; the scene is first loaded once just to count
 * its levels. A level then runs as a loop: the driver acts, the runner steps, the outcome is read.
 * The loop ends with the level, at the time limit or when the runner stops. A host callback may
 * change the runner's configuration, which is how a window joins in.
 */
#include "app/AutoplayRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstdio>
#include <optional>
#include <sstream>

#include "app/App.h"
#include "app/AutoplayDriver.h"
#include "app/HeadlessRunner.h"
#include "app/KeyboardDriver.h"
#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection_Lumbrix.h"
#include "frontend/Levels2_Lumbrix.h"
#include "frontend/Levels3_Lumbrix.h"
#include "frontend/Levels4_Lumbrix.h"
#include "frontend/VehicleSelection_Lumbrix.h"
#include "modes/LevelWorlds.h"
#include "platform/GameObject.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

namespace cw::app {

namespace {

constexpr double kFrame = 0.05;      // the driver looks and acts once a frame
constexpr double kWindowFrame = 0.02;
#ifdef __EMSCRIPTEN__
// A page plays on after the driver lets go: its result screen, its buttons, the next level.
constexpr double kLinger = std::numeric_limits<double>::infinity();
#else
constexpr double kLinger = 4;        // s the window shows a level's ending
#endif
constexpr double kLimit = 900;       // game seconds a level may take

// The index is a static that outlives a single run, so the modes that call this set it again
// before each level rather than take over what an earlier level left there.
void firstCoach() { VehicleSelection_Lumbrix::_index = 0; }

// Walks back over line breaks and returns what follows the last one found. The text ends in a line
// break itself, hence one pass more than `lines`: for "a\nb\nc\n" and 2, the three passes stop at
// 5, 3 and 1, and "b\nc\n" is returned. A text with fewer lines comes back whole.
std::string tail(const std::string& text, int lines) {
    size_t at = text.size();
    for (int n = 0; n <= lines && at > 0; ++n) {
        size_t nl = text.rfind('\n', at - 1);
        if (nl == std::string::npos) return text;
        at = nl;
    }
    return text.substr(at + 1);
}

// What went wrong is in the driver's notes and the level's events; the contacts,
// which come every physics step the vehicle touches anything, only the last few.
std::string lastWords(const std::string& trace) {
    std::istringstream in(trace);
    std::string said, touched, line;
    // getline strips the line break, so it is put back here; tail counts on every line ending in
    // one.
    for (; std::getline(in, line);) (line.find(" contact: ") != std::string::npos ? touched : said) += line + '\n';
    return tail(said, 60) + (touched.empty() ? "" : "the last contacts:\n" + tail(touched, 8));
}

} // namespace

AutoplayLevel playAutoplayLevel(const AutoplayMode& mode, int level, const Options& o,
                                const std::function<void(RunnerConfig&)>& host) {
    AutoplayLevel r;
    r.level = level;
    std::ostringstream trace;
    RunnerConfig c;
    c.content = contentDir(o, {});
    c.seed = o.seed.value_or(1);
    c.frame = o.frame.value_or(kFrame);
    // The lambda holds `mode` and `level` by reference, which is enough because the runner is a
    // local and dies before they do.
    c.beforeScene = [&] { mode.choose(level); };
    if (host) {
        // Watched: smoother frames than the headless suite's.
        c.frame = o.frame.value_or(kWindowFrame);
        host(c);
    }
    HeadlessRunner runner(c, trace);
    // The clock starts before the scene is loaded, so the wall time of a level includes its
    // loading.
    auto began = std::chrono::steady_clock::now();
    std::string error;
    if (!runner.start(mode.scene, error)) {
        r.outcome = "no scene";
        r.trace = trace.str() + error + "\n";
        return r;
    }
    double limit = o.seconds.value_or(kLimit);
    AutoOutcome outcome = AutoOutcome::Playing;
    bool routed = false;
    // Generic so that both driver types can go through the same loop by the method names they
    // share. It leaves its results in `outcome` and `routed`, because the driver itself is gone
    // once its branch below ends.
    auto play = [&](auto& driver) {
        driver.setMode(mode.route);
        driver.setNotes([&](const std::string& line) { trace << Trace::stamp(runner.now()) << ' ' << line << '\n'; });
        while (outcome == AutoOutcome::Playing && runner.now() < limit && !runner.stopped()) {
            driver.beforeFrame();
            runner.step();
            // Read after the step, so a level that ends in this frame ends the loop before the
            // driver acts again.
            outcome = driver.outcome();
        }
        driver.release();
        // Tells a level that ran out of time from one where the driver had no route to follow.
        routed = driver.hasRoute();
    };
    if (o.keyboard) {
        KeyboardDriver driver(runner.world(), o.seed);
        play(driver);
    } else {
        AutoplayDriver driver(runner.world(), o.seed);
        play(driver);
    }
    // Both times are taken before the lingering below, so watching the ending does not change the
    // game/wall figure.
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    r.game = runner.now();
    // Also taken before the lingering: a window closed while the ending is shown does not turn the
    // result into "closed". A finite linger still respects the limit, so a level that timed out
    // gets none; an infinite one ignores the limit and goes on until the runner stops.
    bool closed = runner.stopped();
    // Watched: the ending stays on screen a moment.
    if (host)
        for (double end = runner.now() + kLinger; runner.now() < (std::isinf(end) ? end : std::min(end, limit)) &&
                                                  !runner.stopped();)
            runner.step();
    runner.finish();
    // The level's own ending comes first, so a level won in the very frame the window closes still
    // counts as completed.
    r.outcome = outcome == AutoOutcome::Completed ? "completed" : outcome == AutoOutcome::Failed ? "failed"
              : closed                            ? "closed"
              : routed                            ? "timed out"
                                                  : "no route";
    r.trace = trace.str();
    return r;
}

namespace {

// Levels of the mode: routes of its mode in its scene, counted without playing one.
int levelsOf(const AutoplayMode& mode, const Options& o) {
    // The runner needs a stream for its trace; this one is thrown away.
    std::ostringstream trace;
    RunnerConfig c;
    c.content = contentDir(o, {});
    c.beforeScene = [&] { mode.choose(0); };
    HeadlessRunner runner(c, trace);
    std::string error;
    int levels = 0;
    // Zero stands for a scene that does not start as well as for one without routes. The caller
    // plays one level anyway, so that the reason shows in the table.
    if (!runner.start(mode.scene, error)) return 0;
    // Routes of other modes must be skipped, since "offroad" and "route" share the scene
    // "Gameplay". Levels are 0-based, so the highest one plus 1 is the count: routes for levels 0,
    // 1 and 2 give 3.
    runner.world().forEachObject([&](GameObject& g) {
        if (Ref<AutoRoute> route = g.getComponent<AutoRoute>(); route && route->mode == mode.route)
            levels = std::max(levels, route->level + 1);
    });
    runner.finish();
    return levels;
}

void row(std::ostream& out, const char* mode, const std::string& level, const std::string& outcome, double game,
         double wall) {
    char line[160];
    // The widths match the heading printed by runAutoplay, so change both together. A run whose
    // scene did not start has a wall time of 0 and shows 0 instead of a division by zero.
    std::snprintf(line, sizeof line, "%-8s %-6s %-10s %9.1f %9.3f %10.0f", mode, level.c_str(), outcome.c_str(), game,
                  wall, wall > 0 ? game / wall : 0.0);
    out << line << '\n';
}

} // namespace

const std::vector<AutoplayMode>& autoplayModes() {
    // Built once and never changed, so pointers to its entries, as findAutoplayMode returns them,
    // stay valid for the whole program.
    static const std::vector<AutoplayMode> modes = {
        {"pickup", "GamePlay", "pickup", [](int n) { PrefStore::SetInt(Keys::LevelIndex, n); }},
        {"free", "FreeMode", "free", [](int) {}},
        {"offroad", "Gameplay", "offroad",
         [](int n) {
             // This mode and "route" load the same scene and differ in this flag, so each of them
             // sets it explicitly.
             LevelWorlds::routeChosen = false;
             LevelSelection::levelNO = n;
             firstCoach();
         }},
        {"mode3", "Gameplay_mode3", "mode3", [](int n) { Levels3_Lumbrix::LevelNo1 = n; firstCoach(); }},
        {"city", "Citymode", "city",
         [](int n) {
             Levels4_Lumbrix::LevelNo4 = n;
             LevelSelection::levelNO = n;
             firstCoach();
         }},
        {"maze", "Mazemode", "maze", [](int n) { LevelSelection::levelNO = n; firstCoach(); }},
        {"parking", "Parking", "parking", [](int n) { Levels2_Lumbrix::LevelNo1 = n; firstCoach(); }},
        {"route", "Gameplay", "route",
         [](int n) {
             LevelWorlds::routeChosen = true;
             LevelSelection_Lumbrix::LevelNo = n;
             firstCoach();
         }},
    };
    return modes;
}

const AutoplayMode* findAutoplayMode(const std::string& name) {
    for (const AutoplayMode& m : autoplayModes())
        if (name == m.name) return &m;
    return nullptr;
}

// Needs `o.autoplay` to be set. Returns 2 for a bad mode or level, 1 when a run fell short and 0
// otherwise.
int runAutoplay(const Options& o, std::ostream& out, std::ostream& err,
                const std::function<void(RunnerConfig&)>& host) {
    std::vector<const AutoplayMode*> modes;
    if (*o.autoplay == "all") {
        if (o.autoplayLevel) {
            err << "coachway: --autoplay all plays every level of every mode; give no LEVEL\n";
            return 2;
        }
        for (const AutoplayMode& m : autoplayModes()) modes.push_back(&m);
    } else if (const AutoplayMode* m = findAutoplayMode(*o.autoplay)) {
        modes.push_back(m);
    } else {
        err << "coachway: --autoplay: no mode \"" << *o.autoplay << "\"\n";
        return 2;
    }
    std::vector<std::pair<const AutoplayMode*, AutoplayLevel>> runs;
    for (const AutoplayMode* mode : modes) {
        int levels = levelsOf(*mode, o);
        // Levels are 1-based on the command line and in the table but 0-based in the calls below.
        // A given level rules out "all", so this return can't throw away runs of an earlier mode.
        if (o.autoplayLevel && *o.autoplayLevel > levels) {
            err << "coachway: --autoplay " << mode->name << ": no level " << *o.autoplayLevel << " (the scene has "
                << levels << ")\n";
            return 2;
        }
        if (o.autoplayLevel) runs.emplace_back(mode, playAutoplayLevel(*mode, *o.autoplayLevel - 1, o, host));
        else
            for (int n = 0; n < std::max(levels, 1); ++n) runs.emplace_back(mode, playAutoplayLevel(*mode, n, o, host));
    }

    out << "mode     level  outcome       game s    wall s  game/wall\n";
    double game = 0, wall = 0;
    // A window's picture or frame bench closes the run on purpose: that is no failure.
    const bool closesOnPurpose = host && (o.screenshot || o.benchFrames);
    int won = 0, fine = 0;
    for (const auto& [mode, r] : runs) {
        row(out, mode->name, std::to_string(r.level + 1), r.outcome, r.game, r.wall);
        game += r.game;
        wall += r.wall;
        // A run closed on purpose counts for the exit code through `fine`, but not as a level won
        // in the score.
        won += r.outcome == "completed";
        fine += r.outcome == "completed" || (closesOnPurpose && r.outcome == "closed");
    }
    std::string score = std::to_string(won) + "/" + std::to_string(runs.size());
    // The ratio in this row is total game time over total wall time, not a mean of the rows: 100 s
    // in 1 s and 100 s in 4 s give 200 / 5 = 40.
    if (runs.size() > 1) row(out, modes.size() > 1 ? "all" : modes.front()->name, "all", score, game, wall);
    if (modes.size() > 1) {
        char line[160];
        std::snprintf(line, sizeof line, "suite: %s levels completed, %.0f game s in %.2f wall s: %.0f times real time\n",
                      score.c_str(), game, wall, wall > 0 ? game / wall : 0.0);
        out << line;
    }
    // A closed run gets no trace here, even when it makes the exit code 1.
    for (const auto& [mode, r] : runs)
        if (r.outcome != "completed" && r.outcome != "closed")
            out << "\n--- " << mode->name << " level " << r.level + 1 << ": " << r.outcome << ", the end of its trace:\n"
                << lastWords(r.trace);
    return fine == static_cast<int>(runs.size()) && !runs.empty() ? 0 : 1;
}

int showSceneInWindow(const Options& o, std::ostream& err, const std::function<void(RunnerConfig&)>& host) {
    RunnerConfig c;
    c.content = contentDir(o, {});
    c.seed = o.seed.value_or(1);
    c.frame = o.frame.value_or(kWindowFrame);
    if (host) host(c);
    // A stream without a buffer drops whatever is written to it, so the trace costs no memory
    // while the scene stands.
    std::ostream quiet(nullptr);
    HeadlessRunner runner(c, quiet);
    std::string error;
    if (!runner.start(o.scene.value_or(""), error)) {
        err << "coachway: " << error << '\n';
        return 2;
    }
    while (!runner.stopped() && runner.now() < kLimit) runner.step();
    runner.finish();
    return 0;
}

} // namespace cw::app
