#include "platform/Scenes.h"

#include <algorithm>

#include "platform/World.h"

namespace cw {

int SceneManager::buildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

void SceneManager::registerScene(const std::string& name, std::function<void(World&)> build) {
    std::erase_if(registered_, [&](auto& p) { return p.first == name; });
    registered_.emplace_back(name, std::move(build));
    if (buildIndexOf(name) < 0) buildList_.push_back(name);
}

void SceneManager::load(const std::string& name) {
    requests_.push_back(name);
    pending_ = Pending{name};
}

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
    background_.push_back(op);
    return op;
}

bool SceneManager::switchTo(const std::string& name) {
    std::optional<SceneBuild> build;
    for (auto& [n, fn] : registered_)
        if (n == name) build = SceneBuild{fn};
    if (!build) {
        if (!source_) {
            world_.log().error("error: scene \"" + name + "\" is unknown; staying in \"" + active_ + "\"");
            return false;
        }
        ScenePrepared prepared = source_(name);
        if (!prepared.build) {
            world_.log().error("error: scene \"" + name + "\" could not be loaded; staying in \"" + active_ + "\"");
            for (auto& e : prepared.errors) world_.log().error("  " + e);
            return false;
        }
        build = std::move(prepared.build);
    }
    world_.clearScene();
    active_ = name;
    ++loads_;
    world_.time().sceneStartTime = world_.time().time;
    world_.beginSceneBuild();
    build->build(world_);
    world_.endSceneBuild();
    return true;
}

void SceneManager::applyPending() {
    // A finished background load replaces the scene; an immediate load asked for
    // later in the same frame wins over it.
    std::optional<std::string> target;
    for (auto& op : background_)
        if (op->done) target = op->scene;
    std::erase_if(background_, [](auto& op) { return op->done; });
    if (pending_) {
        target = pending_->name;
        pending_.reset();
    }
    if (!target) return;
    // Other background loads belong to the scene being left.
    for (auto& op : background_) op->failed = true;
    background_.clear();
    switchTo(*target);
}

void SceneManager::advanceBackground() {
    for (auto& op : background_) {
        if (op->done || op->requestedFrame >= world_.time().frameCount) continue;
        op->progress = 0.9f;
        op->done = true;
    }
}

} // namespace cw
