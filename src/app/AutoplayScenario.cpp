// The replay line `autoplay within S`: the driver takes the wheel until the level
// is won (a pass), lost or S seconds are up (a failure).
#include "app/AutoplayDriver.h"
#include "app/HeadlessRunner.h"
#include "app/ScenarioSyntax.h"

namespace cw::app {

void HeadlessRunner::autoplay(const scenario::Command& c) {
    AutoplayDriver driver(*world_, std::nullopt);
    driver.setNotes([this](const std::string& line) { trace_.line(line); });
    double deadline = now() + c.seconds;
    AutoOutcome outcome = driver.outcome();
    while (outcome == AutoOutcome::Playing && now() + 1e-9 < deadline) {
        driver.beforeFrame();
        step();
        outcome = driver.outcome();
    }
    driver.release();
    if (outcome == AutoOutcome::Completed) return record(c, true, c.source, {});
    std::string why = outcome == AutoOutcome::Failed ? "the level was lost"
                    : driver.hasRoute()              ? "the level was not over after " + scenario::formatNumber(c.seconds) + " s"
                                                     : "no route to drive in scene \"" + world_->scenes().activeName() + "\"";
    record(c, false, c.source, why);
}

} // namespace cw::app
