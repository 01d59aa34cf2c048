#pragma once
// Runs the game without a window: recording services echoed to a trace, the
// content folder's scenes, saved progress on a data folder, a fixed frame time,
// and scenario files played against all of it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "app/Trace.h"
#include "platform/World.h"

class PrefStore;

namespace cw::app {

struct RunnerConfig {
    std::filesystem::path content;
    std::filesystem::path storeFile;  // empty: saved progress lives in memory only
    bool fresh = false;               // remove the store file before opening it
    std::uint64_t seed = 1;
    double frame = scenario::kDefaultFrame;
    // A window showing the run: its audio service stands in for the recording one,
    // and after every frame it draws; returning false (the window closed) ends the run.
    AudioService* audio = nullptr;
    std::function<bool(World&)> afterFrame;
    std::function<void()> beforeScene;  // runs once the store is open, before the first scene loads
};

// What one expectation found.
struct Outcome {
    bool ok = false;
    std::string detail;  // why it failed
};

class HeadlessRunner {
public:
    HeadlessRunner(RunnerConfig config, std::ostream& out);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Opens the store and the content, loads `scene` (empty: the first of the
    // build list) and steps its first frame. False on bad input, with a message.
    bool start(const std::string& scene, std::string& error);
    // Exit code: 0 when every expectation holds, 1 when one failed.
    int play(const scenario::Scenario& sc);
    // Steps frames until the scenario time reaches `t`.
    void runUntil(double t);
    // Commits saved progress; also done by the destructor.
    void finish();

    void step();
    // The window showing the run was closed.
    bool stopped() const { return stopped_; }
    double now() const { return static_cast<double>(frames_) * config_.frame; }
    World& world() { return *world_; }
    HeadlessServices& services() { return services_; }
    int passed() const { return passed_; }
    int failed() const { return static_cast<int>(failures_.size()); }
    const std::vector<std::string>& failures() const { return failures_; }

    // Carries out one command; false with the reason when it could not act.
    bool perform(const scenario::Command& c, std::string& problem);
    Outcome check(const scenario::Expectation& e);
    // `before` lines, run by start() once the store is open and before the first scene is built.
    void setPrelude(std::vector<scenario::Command> lines) { prelude_ = std::move(lines); }

private:
    struct ContactSeen {
        std::string kind, selfPath, selfName, otherPath, otherName;
    };

    void openStore();
    void commitStore();
    void applyInputBeforeFrame();
    void settleInputAfterFrame();
    void stepUntil(double t);
    void runCommand(const scenario::Command& c);
    void autoplay(const scenario::Command& c);
    void record(const scenario::Command& c, bool ok, const std::string& what, const std::string& detail);
    GameObject* object(const std::string& path, std::string& problem);
    Component* componentOf(GameObject& o, const std::string& className);
    Outcome checkMore(const scenario::Expectation& e, GameObject* o);
    bool performMore(const scenario::Command& c, GameObject* o, std::string& problem);

    RunnerConfig config_;
    std::ostream& out_;
    Trace trace_;
    HeadlessServices services_;
    std::unique_ptr<PrefStore> store_;
    std::unique_ptr<World> world_;
    std::string scenarioName_;
    std::vector<scenario::Command> prelude_;
    long long frames_ = 0;
    size_t startRequests_ = 0;  // scene requests made by start() itself
    std::string lastStoreMessage_;
    std::vector<ContactSeen> contacts_;
    // Input held across frames.
    bool backKeyPending_ = false;
    bool driveTimed_ = false;
    double driveUntil_ = 0;
    int passed_ = 0;
    std::vector<std::string> failures_;
    bool finished_ = false;
    bool stopped_ = false;
};

} // namespace cw::app
