#pragma once
// Plays a replay given as text through the headless runner, for the runner's own tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/Scenario.h"
#include "RunnerSupport.h"

namespace cwtest {

struct Played {
    int code = -1;
    std::string trace;
    std::vector<std::string> failures;
};

// A replay that does not parse or a scene that does not start fails the test.
inline Played playText(const cw::app::RunnerConfig& config, const std::string& text, const std::string& file,
                       const std::filesystem::path& dir) {
    cw::scenario::ParseResult parsed = cw::scenario::parseScenario(text, file, dir);
    Played p;
    if (!parsed.scenario) {
        for (auto& e : parsed.errors) ADD_FAILURE() << e;
        return p;
    }
    std::ostringstream out;
    cw::app::HeadlessRunner runner(config, out);
    runner.setPrelude(parsed.scenario->prelude);
    std::string error;
    if (!runner.start(parsed.scenario->scene.value_or(""), error)) {
        ADD_FAILURE() << error;
        return p;
    }
    p.code = runner.play(*parsed.scenario);
    p.failures = runner.failures();
    p.trace = out.str();
    return p;
}

// Replays as text over the fixture content folder `content`, its store in a fresh folder;
// the file name in traces is "<content>.scn".
struct TextPlayTest : ::testing::Test {
    TempDir tmp;
    cw::app::RunnerConfig config;

    explicit TextPlayTest(std::string content) : content_(std::move(content)) {}
    void SetUp() override {
        config.content = fixture(content_);
        config.storeFile = tmp / "data" / "progress.db";
    }
    Played play(const std::string& text) { return playText(config, text, content_ + ".scn", tmp.path()); }

private:
    std::string content_;
};

inline bool has(const Played& p, const std::string& part) { return p.trace.find(part) != std::string::npos; }

} // namespace cwtest
