#include "app/App.h"

#ifdef COACHWAY_HAS_WINDOW
#include "app/AutoplayRun.h"
#include "app/HeadlessRunner.h"
#include "app/window/Window.h"
#include "state/PrefStore.h"

#include <iostream>

namespace {
// Only the window build defines COACHWAY_HAS_WINDOW; the headless binary has no runner.
const bool windowRegistered = cw::app::setWindowRunner([](const cw::app::Options& o) {
    cw::WindowOptions w;
    w.contentDir = cw::app::contentDir(o, {});
    w.storeFile = PrefStore::defaultFile(o.dataDir ? o.dataDir->c_str() : nullptr);
    w.scene = o.scene.value_or("");
    w.seed = o.seed.value_or(1);
    w.seconds = o.seconds.value_or(-1);
    if (o.screenshot) w.screenshot = *o.screenshot;
    w.benchFrames = o.benchFrames.value_or(0);
    if (o.autoplay || o.benchFrames)
        w.scenario = [o](cw::AudioService& audio, std::function<bool(cw::World&)> afterFrame) {
            return cw::app::showInWindow(o, std::cerr, [&](cw::app::RunnerConfig& c) {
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
    return cw::runWindow(w);
});
} // namespace
#endif

int main(int argc, char** argv) { return cw::app::runMain(argc, argv); }
