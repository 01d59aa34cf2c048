#include "app/App.h"

#include <csignal>

#ifdef COACHWAY_HAS_WINDOW
#include "app/AutoplayRun.h"
#include "app/HeadlessRunner.h"
#include "app/window/Window.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebPage.h"
#endif
#include "state/PrefStore.h"
#include "app/Recorder.h"

#include <iostream>

namespace {
// Only the window build defines COACHWAY_HAS_WINDOW; the headless binary has no runner.
const bool windowRegistered = cw::app::setWindowRunner([](const cw::app::Options& o) {
    cw::WindowOptions w;
    w.contentDir = cw::app::contentDir(o, {});
    w.storeFile = PrefStore::defaultFile(o.dataDir ? o.dataDir->c_str() : nullptr);
    w.scene = o.scene.value_or("");
    w.seed = o.seed.value_or(1);
    w.verbose = o.verbose;
    w.fxaa = o.fxaa;
    if (o.record) {
        std::string error;
        std::unique_ptr<cw::app::Recorder> recorder = cw::app::Recorder::open(*o.record, w.seed, error);
        if (!recorder) {
            std::cerr << "coachway: " << error << '\n';
            return 2;
        }
        w.session = std::move(recorder);
    }
    w.seconds = o.seconds.value_or(-1);
    if (o.screenshot) w.screenshot = *o.screenshot;
    if (o.soundReport) w.soundReport = *o.soundReport;
    w.benchFrames = o.benchFrames.value_or(0);
    w.forceQuality = o.quality.has_value();
    w.quality = o.quality.value_or(1);
    if (o.benchFrames && !o.autoplay)
        w.scenario = [o](cw::AudioService& audio, std::function<bool(cw::World&)> afterFrame) {
            return cw::app::showSceneInWindow(o, std::cerr, [&](cw::app::RunnerConfig& c) {
                c.audio = &audio;
                c.afterFrame = afterFrame;
            });
        };
    if (o.scenario)
        w.scenario = [o](cw::AudioService& audio, std::function<bool(cw::World&)> afterFrame) {
            return cw::app::playScenario(o, std::cout, std::cerr, [&](cw::app::RunnerConfig& c) {
                c.audio = &audio;
                c.afterFrame = afterFrame;
            });
        };
    if (o.autoplay)
        w.scenario = [o, store = w.storeFile](cw::AudioService& audio, std::function<bool(cw::World&)> afterFrame) {
            return cw::app::runAutoplay(o, std::cout, std::cerr, [&](cw::app::RunnerConfig& c) {
                c.audio = &audio;
                c.afterFrame = afterFrame;
#ifdef __EMSCRIPTEN__
                // A page's autoplay is the player's own game: what it earns is kept.
                c.storeFile = store;
#endif
            });
        };
    const int code = cw::runWindow(w);
#ifdef __EMSCRIPTEN__
    cw::web::gameEnded(code);
#endif
    return code;
});
} // namespace
#endif

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which the saved
    // progress reports and survives, instead of the signal ending the game unannounced.
    std::signal(SIGXFSZ, SIG_IGN);
    return cw::app::runMain(argc, argv);
}
