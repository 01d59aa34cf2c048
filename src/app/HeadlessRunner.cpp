/*
 * Drives a World frame by frame at a fixed frame time and plays scenario commands against it.
 * start() opens the store and the content, runs the prelude, builds the world and steps the first
 * frame; play() then passes each command to runCommand(), which steps as many frames as it needs
 * and hands verdicts to record(). Time is frames_ times the frame length, not a clock, and trace
 * stamps, deadlines and timed driving all read it through now(). step() and object() use world_
 * unchecked, so start() has to succeed before them.
 */
#include "app/HeadlessRunner.h"

#include <optional>

#include "app/ScenarioSyntax.h"
#include "app/StoreFiles.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "state/PrefStore.h"

namespace cw::app {

namespace fs = std::filesystem;
using namespace cw::scenario;

namespace {
// Slack for comparing times: now() is a product and a deadline often a sum of doubles, so two that
// should be equal can differ in their last bits. Without it a wait could run one frame too many.
constexpr double kEps = 1e-9;
}

// services_ is built on trace_, so trace_ has to stay declared before it in the class.
HeadlessRunner::HeadlessRunner(RunnerConfig config, std::ostream& out)
    : config_(std::move(config)), out_(out), trace_(out), services_(trace_) {
    trace_.setClock([this] { return now(); });
    services_.random.seed(config_.seed);
}

HeadlessRunner::~HeadlessRunner() {
    // Scripts may still write progress while the scene goes away.
    world_.reset();
    // Commits what scripts wrote during the teardown above, so the store has to outlive the world.
    finish();
}

void HeadlessRunner::openStore() {
    if (config_.storeFile.empty()) {
        store_ = PrefStore::inMemory();
        trace_.line("store: in memory only");
        return;
    }
    store_ = std::make_unique<PrefStore>(config_.storeFile);
    trace_.line("store: " + config_.storeFile.string() + (config_.fresh ? " (fresh)" : ""));
    // The message left by opening is remembered, so commitStore() does not print it a second time.
    if (!store_->lastMessage().empty()) {
        lastStoreMessage_ = store_->lastMessage();
        trace_.line("store: " + lastStoreMessage_);
    }
}

void HeadlessRunner::commitStore() {
    if (!store_) return;
    if (store_->dirty()) store_->commit();
    // Looked at even when nothing was dirty. The same message again stays silent, so a commit that
    // fails alike every frame fills one trace line, not hundreds.
    if (store_->lastMessage() != lastStoreMessage_) {
        lastStoreMessage_ = store_->lastMessage();
        trace_.line("store: " + lastStoreMessage_);
    }
}

void HeadlessRunner::finish() {
    // The destructor comes here even when start() failed before openStore(), or was not called.
    if (!store_) return;
    commitStore();
}

bool HeadlessRunner::start(const std::string& scene, std::string& error) {
    if (config_.fresh && !config_.storeFile.empty()) {
        if (!removeStoreFile(config_.storeFile, config_.storeFile.parent_path(), error)) return false;
    }
    openStore();
    if (config_.beforeScene) config_.beforeScene();

    Content content = Content::open(config_.content);
    if (!content.errors.empty()) {
        for (auto& e : content.errors) error += (error.empty() ? "" : "\n") + e;
        return false;
    }
    trace_.line("content: " + config_.content.string());
    if (content.buildList.empty()) {
        error = (config_.content / "build.json").string() + ": the build list is empty";
        return false;
    }
    std::string first = scene.empty() ? content.buildList.front() : scene;
    if (!isPlainSceneName(first)) {
        error = "\"" + first + "\" is not a plain scene name";
        return false;
    }
    bool listed = false;
    for (auto& n : content.buildList) listed = listed || n == first;
    if (!listed) {
        error = "scene \"" + first + "\" is not in the build list " + (config_.content / "build.json").string();
        return false;
    }

    // world_ is still null here, so a prelude line can act only on what exists before the world.
    // Unlike a scenario command, one that fails ends start() at once.
    for (const Command& c : prelude_) {
        trace_.line(c.source);
        std::string problem;
        if (!perform(c, problem)) {
            error = c.source + ": " + problem;
            return false;
        }
    }

    HeadlessServices& hs = services_;
    world_ = std::make_unique<World>(Services{hs.log, hs.random, hs.app, config_.audio ? *config_.audio : hs.audio,
                                              hs.input, hs.ads, hs.analytics});
    content.attach(*world_);
    SceneSource files = content.source();
    // The closure takes its own copy of files, because scenes are also fetched after start() has
    // returned.
    world_->scenes().setSource([this, files](const std::string& name) {
        trace_.line("scene: " + name);
        return files(name);
    });
    world_->setPhysics(makeBulletPhysics());
    // The commit comes first, so backups meets a store whose changes have been through commit().
    // The closure is mutable because backups keeps its state from frame to frame.
    world_->addEndOfFrameHook([this, backups = BackupAtSceneChange{}]() mutable {
        commitStore();
        backups.endOfFrame(*world_, *store_);
    });
    // Paths and names are copied as text, since the objects may be gone when a later check reads
    // contacts_; an object already gone leaves its fields empty. "stay" contacts are kept but not
    // traced, as they would repeat for as long as two objects touch.
    world_->setContactObserver([this](const char* kind, ObjectRef self, ObjectRef other) {
        ContactSeen c{kind, "", "", "", ""};
        if (GameObject* s = self.get()) { c.selfPath = s->path(); c.selfName = s->name(); }
        if (GameObject* o = other.get()) { c.otherPath = o->path(); c.otherName = o->name(); }
        if (c.kind != "stay") trace_.line("contact: " + c.kind + " " + c.selfPath + " " + c.otherPath);
        contacts_.push_back(std::move(c));
    });

    world_->scenes().load(first);
    // Counted before the first frame runs, so requests that scripts make during that frame are not
    // taken for start()'s own.
    startRequests_ = world_->scenes().requests().size();
    step();
    if (world_->scenes().activeName() != first) {
        error = "scene \"" + first + "\" could not be loaded (see the errors above)";
        return false;
    }
    return true;
}

void HeadlessRunner::step() {
    InputService& in = services_.input;
    // Tested before the frame, against the time it starts from. With a frame of 0.02 s, input set
    // at 0 to last until 0.1 drives the five frames starting at 0 to 0.08; the one starting at 0.1
    // runs with the controls released.
    if (driveTimed_ && now() + kEps >= driveUntil_) {
        in.throttle = in.steer = in.brake = 0;
        driveTimed_ = false;
    }
    // Counted before the world steps, so whatever the frame traces carries its end time: 0.02 for
    // the first frame of 0.02 s.
    ++frames_;
    world_->step(config_.frame);
    if (config_.afterFrame && !config_.afterFrame(*world_)) stopped_ = true;
    // Input that lasts one frame: the back key, and touch phases other than held.
    in.backKey = false;
    std::erase_if(in.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : in.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec3{};
    }
}

// A time already past steps nothing, so an "at" line can't turn the run back.
void HeadlessRunner::stepUntil(double t) {
    while (now() + kEps < t && !stopped_) step();
}

void HeadlessRunner::runUntil(double t) { stepUntil(t); }

void HeadlessRunner::record(const Command& c, bool ok, const std::string& what, const std::string& detail) {
    std::string where = scenarioName_ + ":" + std::to_string(c.line);
    if (ok) {
        ++passed_;
        trace_.line("pass  " + what);
        return;
    }
    trace_.line("FAIL  " + what + "  (" + where + "): " + detail);
    // Kept as well as traced: play() lists the failures again at the end and takes its exit code
    // from them.
    failures_.push_back(where + " at " + Trace::stamp(now()) + " " + what + ": " + detail);
}

void HeadlessRunner::runCommand(const Command& c) {
    switch (c.op) {
        case Op::At:
            stepUntil(c.seconds);
            trace_.line(c.source);
            return;
        case Op::Wait:
            trace_.line(c.source);
            stepUntil(now() + c.seconds);
            return;
        case Op::WaitUntil: {
            trace_.line(c.source);
            double deadline = now() + c.seconds;
            // Checks before stepping, so an expectation that already holds passes without a frame,
            // and one that comes true on the deadline frame still passes.
            for (;;) {
                Outcome o = check(c.expect);
                if (o.ok) return record(c, true, c.source, {});
                if (now() + kEps >= deadline || stopped_) return record(c, false, c.source, o.detail + " (gave up after " + formatNumber(c.seconds) + " s)");
                step();
            }
        }
        case Op::ExpectHeld: {
            // Checked now and after every frame of the span; the span is stepped in full
            // either way, so the lines after it run at the same time whatever it found.
            trace_.line(c.source);
            const double from = now(), until = from + c.seconds;
            // Set at the first break and then left alone, so a span gives one failure however long
            // it stays broken.
            std::optional<std::string> broke;
            for (;;) {
                if (!broke) {
                    Outcome o = check(c.expect);
                    if (!o.ok) {
                        broke = o.detail + " at " + Trace::stamp(now()) + ", " + formatNumber(now() - from) + " s into the " +
                                formatNumber(c.seconds) + " s it must hold";
                        record(c, false, c.source, *broke);
                    }
                }
                // For 0.1 s at a frame of 0.02 s this makes six checks around five frames. The end
                // of the span is tested before stopped_, so a window closed on the last frame
                // still counts as a full span.
                if (now() + kEps >= until) break;
                if (stopped_) {
                    // The window closed: what it did not see did not hold.
                    if (!broke) record(c, false, c.source, "the run ended at " + Trace::stamp(now()) + ", before the span did");
                    return;
                }
                step();
            }
            if (!broke) record(c, true, c.source, {});
            return;
        }
        case Op::Autoplay:
            trace_.line(c.source);
            return autoplay(c);
        case Op::Expect: {
            Outcome o = check(c.expect);
            return record(c, o.ok, c.source, o.detail);
        }
        default: {
            // Announced first, so what the game does in reply follows it on the trace.
            trace_.line(c.source);
            std::string problem;
            // A command that acted adds nothing to the pass count; only one that could not is
            // recorded.
            if (!perform(c, problem)) record(c, false, c.source, problem);
        }
    }
}

int HeadlessRunner::play(const Scenario& sc) {
    scenarioName_ = sc.fileName;
    // Commands left over once the run is stopped are passed over and count neither as passed nor
    // as failed.
    for (const Command& c : sc.commands)
        if (!stopped_) runCommand(c);
    finish();
    for (auto& f : failures_) out_ << "failed: " << f << '\n';
    out_ << passed_ << " passed, " << failures_.size() << " failed" << std::endl;
    return failures_.empty() ? 0 : 1;
}

GameObject* HeadlessRunner::object(const std::string& path, std::string& problem) {
    // The scene owns the object and a frame may destroy it, so look it up again after a step and
    // don't keep the pointer.
    GameObject* o = world_->find(path).get();
    if (!o) problem = "no object \"" + path + "\" in scene \"" + world_->scenes().activeName() + "\"";
    return o;
}

// Compares the component's own type name, so a base class name does not find a derived component.
// Of several alike, the first is returned.
Component* HeadlessRunner::componentOf(GameObject& o, const std::string& className) {
    for (auto& c : o.components())
        if (c->typeName() == className) return c.get();
    return nullptr;
}

} // namespace cw::app
