/*
 * Keeps the build list and turns requests to change scene into at most one scene swap per
 * applyPending call. Loads only leave a request behind; applyPending and advanceBackground, called
 * from the world's frame, do the work. A scene is prepared while the old one still stands, and the
 * old objects are cleared only once a builder is in hand.
 */
#include "platform/Scenes.h"

#include <algorithm>

#include "platform/World.h"

namespace cw {

// With a duplicated name the first position counts.
int SceneManager::buildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// Registering a name again replaces its builder but keeps its place in the build list, so existing
// indices stay valid.
void SceneManager::registerScene(const std::string& name, std::function<void(World&)> build) {
    std::erase_if(registered_, [&](auto& p) { return p.first == name; });
    registered_.emplace_back(name, std::move(build));
    if (buildIndexOf(name) < 0) buildList_.push_back(name);
}

// Only the last immediate request survives until applyPending; `requests_` still records each one.
void SceneManager::load(const std::string& name) {
    requests_.push_back(name);
    pending_ = Pending{name};
}

// Reloading an active scene that is not in the build list arrives here as -1 and is skipped with
// the warning.
void SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        world_.warn("warning: scene load by build index " + std::to_string(buildIndex) + ": out of range (" +
                    std::to_string(buildList_.size()) + " scenes); skipped");
        return;
    }
    load(buildList_[static_cast<size_t>(buildIndex)]);
}

AsyncLoadHandle SceneManager::loadAsync(const std::string& name) {
    requests_.push_back(name);
    auto op = std::make_shared<AsyncLoad>();
    op->scene = name;
    op->requestedFrame = world_.time().frameCount;
    background_.push_back({op, std::nullopt});
    return op;
}

// Registered builders come before the source, so a registered scene hides a content file of the
// same name.
std::optional<SceneBuild> SceneManager::prepare(const std::string& name) {
    for (auto& [n, fn] : registered_)
        if (n == name) return SceneBuild{fn};
    if (!source_) {
        world_.log().error("error: scene \"" + name + "\" is unknown; staying in \"" + active_ + "\"");
        return std::nullopt;
    }
    ScenePrepared prepared = source_(name);
    if (!prepared.build) {
        world_.log().error("error: scene \"" + name + "\" could not be loaded; staying in \"" + active_ + "\"");
        for (auto& e : prepared.errors) world_.log().error("  " + e);
        return std::nullopt;
    }
    return prepared.build;
}

void SceneManager::enter(const std::string& name, const SceneBuild& build) {
    // Other background loads belong to the scene being left.
    for (auto& b : background_) b.op->failed = true;
    background_.clear();
    world_.clearScene();
    looks_.reset();
    // Set before the builder runs, so code called during the build already sees the new scene's
    // name.
    active_ = name;
    ++loads_;
    world_.time().sceneStartTime = world_.time().time;
    world_.beginSceneBuild();
    build.build(world_);
    world_.endSceneBuild();
}

void SceneManager::applyPending() {
    // A finished background load replaces the scene; an immediate load asked for
    // later in the same frame wins over it.
    std::optional<Background> ready;
    for (auto& b : background_)
        if (b.op->done && b.build) ready = b;
    std::erase_if(background_, [](const Background& b) { return b.op->done; });
    if (pending_) {
        // Copied because the reset destroys the original. Resetting before enter also keeps a load
        // requested by the builder itself for the next call.
        std::string name = pending_->name;
        pending_.reset();
        if (std::optional<SceneBuild> build = prepare(name)) {
            if (ready) ready->op->failed = true;
            enter(name, *build);
            return;
        }
    }
    // Also reached when the immediate load failed to prepare. `ready` is a copy, so the name and
    // builder outlive the clearing of `background_` in enter.
    if (ready) enter(ready->op->scene, *ready->build);
}

void SceneManager::advanceBackground() {
    for (auto& b : background_) {
        AsyncLoad& op = *b.op;
        // A load requested in frame 10 is prepared in frame 11 at the earliest, and a finished one
        // is not prepared twice.
        if (op.done || op.requestedFrame >= world_.time().frameCount) continue;
        // Prepared now, so a scene that cannot load reports it instead of a false success.
        b.build = prepare(op.scene);
        op.failed = !b.build;
        op.progress = b.build ? 0.9f : 0.0f;
        op.done = true;
    }
}

} // namespace cw
