/*
 * Turns a parsed command line into one kind of run and an exit code. runMain gathers the arguments
 * and catches what escapes; runApp then picks help, version, content check, window, autoplay,
 * scenario or plain scene, in that order. The headless scene and scenario runs share config(),
 * which fills a RunnerConfig from the options, and contentDir(), which settles the content folder.
 * The window is reached only through the stored WindowRunner, so it has to be registered before
 * runApp gets to that choice.
 */
#include "app/App.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>

#include "app/AutoplayRun.h"
#include "app/ContentLevels.h"
#include "app/ContentBounds.h"
#include "app/ContentReach.h"
#include "app/HeadlessRunner.h"
#include "app/Scenario.h"
#include "app/ScenarioSyntax.h"
#include "app/StoreFiles.h"
#include "platform/SceneFile.h"
#include "platform/Services.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"

namespace cw::app {

namespace fs = std::filesystem;

namespace {

// A static inside the function is built on first use, so a registration made from another file's
// static initialiser finds it ready whatever the initialisation order. It starts out empty, which
// runApp reads as having no window.
WindowRunner& windowRunner() {
    static WindowRunner runner;
    return runner;
}

// Findings go to `out` and give exit 1; a path that is not a folder goes to `err` and gives 2,
// before any content is opened.
int checkContent(const std::string& dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        err << "coachway: content folder " << dir << " is not a folder\n";
        return 2;
    }
    Content content = Content::open(dir);
    // The results of all four checks are gathered before anything is printed, so one run lists
    // every finding and the count covers them all.
    std::vector<std::string> errors = content.checkAll();
    std::vector<std::string> reach = checkReach(content, gameReachRules());
    errors.insert(errors.end(), reach.begin(), reach.end());
    for (std::string& e : checkLevelRows(content)) errors.push_back(std::move(e));
    for (std::string& e : checkBounds(content)) errors.push_back(std::move(e));
    for (auto& e : errors) out << e << '\n';
    if (!errors.empty()) {
        out << "content " << dir << ": " << errors.size() << " error" << (errors.size() == 1 ? "" : "s") << '\n';
        return 1;
    }
    out << "content " << dir << ": " << content.buildList.size() << " scenes, no errors\n";
    return 0;
}

// Defaults are filled in here, so a RunnerConfig no longer shows whether a seed or frame was
// given. Callers that need to know must look at the Options again, as playScenario does.
RunnerConfig config(const Options& o, const std::string& content) {
    RunnerConfig c;
    c.content = content;
    c.storeFile = PrefStore::defaultFile(o.dataDir ? o.dataDir->c_str() : nullptr);
    c.fresh = o.fresh;
    c.seed = o.seed.value_or(1);
    c.frame = o.frame.value_or(scenario::kDefaultFrame);
    return c;
}

} // namespace

// Parse errors, a timeline that is too long and a failed start all return 2 before play() begins;
// after that the exit code is whatever play() returns.
int playScenario(const Options& o, std::ostream& out, std::ostream& err, const std::function<void(RunnerConfig&)>& host) {
    scenario::ParseResult parsed = scenario::loadScenario(*o.scenario);
    if (!parsed.scenario) {
        for (auto& e : parsed.errors) err << e << '\n';
        err << "coachway: " << parsed.errors.size() << " error" << (parsed.errors.size() == 1 ? "" : "s")
            << " in the scenario; nothing was run\n";
        return 2;
    }
    const scenario::Scenario& sc = *parsed.scenario;
    RunnerConfig c = config(o, contentDir(o, sc.content ? sc.content->string() : std::string{}));
    // The host runs before the scenario's header is applied: a `fresh` it sets survives the "or"
    // below, but a seed or frame it sets is replaced by the header's unless the command line gave
    // one.
    if (host) host(c);
    c.fresh = c.fresh || sc.storeFresh;
    if (!o.seed && sc.seed) c.seed = *sc.seed;
    if (!o.frame && sc.frame) c.frame = *sc.frame;
    std::string scene = o.scene ? *o.scene : sc.scene.value_or("");
    // Must follow the choice of frame, since the number of steps depends on it. Zero means the
    // timeline fits; any other value is the scenario line to report.
    if (int line = scenario::stepLimitLine(sc, c.frame)) {
        err << sc.fileName << ":" << line << ": the timeline passes " << scenario::kMaxSteps << " frames of "
            << scenario::formatNumber(c.frame) << " s; use a longer frame or a shorter scenario\n";
        return 2;
    }

    HeadlessRunner runner(c, out);
    runner.setPrelude(sc.prelude);
    out << "scenario " << sc.fileName << " (frame " << scenario::formatNumber(c.frame) << " s, seed " << c.seed
        << ")" << std::endl;
    std::string error;
    if (!runner.start(scene, error)) {
        // The file and line are put in front only when the scene name came from the scenario, not
        // from --scene.
        if (!o.scene && sc.scene) err << sc.fileName << ":" << sc.sceneLine << ": ";
        err << error << '\n';
        return 2;
    }
    return runner.play(sc);
}

namespace {

int runScene(const Options& o, std::ostream& out, std::ostream& err) {
    const RunnerConfig c = config(o, contentDir(o, {}));
    // Without --seconds the quotient is 0, so the message dereferences the option only when it was
    // given. As an example, 10 s at a frame of 0.02 s counts as 500 frames.
    if (o.seconds.value_or(0) / c.frame > static_cast<double>(scenario::kMaxSteps)) {
        err << "coachway: --seconds " << scenario::formatNumber(*o.seconds) << " passes " << scenario::kMaxSteps
            << " frames of " << scenario::formatNumber(c.frame) << " s; use a longer frame or fewer seconds\n";
        return 2;
    }
    HeadlessRunner runner(c, out);
    std::string error;
    if (!runner.start(o.scene.value_or(""), error)) {
        err << "coachway: " << error << '\n';
        return 2;
    }
    runner.runUntil(o.seconds.value_or(0));
    runner.finish();
    const TraceLog& log = runner.services().log;
    // Logged warnings and errors are only counted here; they do not change the exit code.
    out << "ran scene " << runner.world().scenes().activeName() << " to " << Trace::stamp(runner.now()) << ": "
        << log.warnings() << " warnings, " << log.errors() << " errors" << std::endl;
    return 0;
}

} // namespace

bool setWindowRunner(WindowRunner runner) {
    windowRunner() = std::move(runner);
    return true;
}

std::string contentDir(const Options& o, const std::string& fromScenario) {
    if (o.content) return *o.content;
    if (!fromScenario.empty()) return fromScenario;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("COACHWAY_CONTENT"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the empty path makes installedContentDir fall back to the
    // compiled-in folder.
    return installedContentDir(ec ? fs::path{} : exe, COACHWAY_CONTENT_DIR).string();
}

fs::path installedContentDir(const fs::path& program, const fs::path& builtIn) {
    // An installed game keeps its content beside it; a build runs on the source tree's.
    if (!program.empty()) {
        // /usr/bin/coachway gives /usr/share/coachway/content. The ".." is resolved in the text
        // alone, without touching the disk.
        fs::path beside = (program.parent_path() / ".." / "share" / "coachway" / "content").lexically_normal();
        std::error_code ec;
        if (fs::is_regular_file(beside / "build.json", ec)) return beside;
    }
    return builtIn;
}

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    std::string error;
    if (!parseCommandLine(args, o, error)) {
        err << "coachway: " << error << "\nTry coachway --help.\n";
        return 2;
    }
    if (o.help) {
        out << helpText();
        return 0;
    }
    if (o.version) {
        out << "coachway " << COACHWAY_VERSION << '\n';
        return 0;
    }
    // Comes before the window test, so content can be checked without --headless in a binary that
    // has no window.
    if (o.checkContent) return checkContent(contentDir(o, {}), out, err);
    if (!o.headless) {
        if (windowRunner()) {
            // The window run's store is removed here, before the runner can open it, and a failed
            // removal stops the run. Headless scene and scenario runs pass `fresh` on in their
            // RunnerConfig instead.
            if (o.fresh) {
                fs::path store = PrefStore::defaultFile(o.dataDir ? o.dataDir->c_str() : nullptr);
                if (!removeStoreFile(store, store.parent_path(), error)) {
                    err << "coachway: " << error << '\n';
                    return 2;
                }
            }
            return windowRunner()(o);
        }
        err << "coachway: the window build is not available in this binary.\n"
               "Run with --headless (for example: coachway --headless --scenario FILE); see --help.\n";
        return 2;
    }
    if (o.autoplay) return runAutoplay(o, out, err);
    if (o.scenario) return playScenario(o, out, err);
    return runScene(o, out, err);
}

int runMain(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Whatever escapes (memory running out while a scene is built) ends the run with a
    // message and exit 2, not an abort.
    try {
        return runApp(args, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it has to be caught first. The fixed text also
        // avoids building an excerpt when memory has run out.
        std::cerr << "coachway: out of memory" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "coachway: " << excerpt(e.what(), 200) << std::endl;
    }
    return 2;
}

void applySavedSoundSwitch(AudioService& audio) {
    // Only the value 1 mutes; any other leaves the volume as it was, so this never turns sound on.
    if (PrefStore::GetInt(Keys::SoundSetting) == 1) audio.listenerVolume = 0;
}

} // namespace cw::app
