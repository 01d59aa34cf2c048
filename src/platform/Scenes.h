#pragma once
// Scenes: the build list, immediate and background loads, reloads by index.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SceneLooks.h"

namespace cw {

class World;

struct AsyncLoad {
    std::string scene;
    bool done = false;
    float progress = 0;
    bool failed = false;  // the scene could not be loaded, or another load replaced the scene first
    long long requestedFrame = 0;
};
using AsyncLoadHandle = std::shared_ptr<const AsyncLoad>;

// Builds one scene's objects into a world. Prepared before the old scene goes,
// so a scene that fails to prepare leaves the current one running.
struct SceneBuild {
    std::function<void(World&)> build;
};
struct ScenePrepared {
    std::optional<SceneBuild> build;
    std::vector<std::string> errors;  // each names file, object path, field and reason
};
using SceneSource = std::function<ScenePrepared(const std::string& name)>;

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& name) const;  // -1 when absent
    // Where scenes come from: content files, or fixtures registered by tests.
    void setSource(SceneSource source) { source_ = std::move(source); }
    // A scene built by code; it is added to the end of the build list.
    void registerScene(const std::string& name, std::function<void(World&)> build);

    // Takes effect at the start of the next frame.
    void load(const std::string& name);
    void load(int buildIndex);
    void reloadCurrent() { load(activeBuildIndex()); }
    // Done at a later frame; the new scene replaces the old one in the frame after.
    AsyncLoadHandle loadAsync(const std::string& name);

    const std::string& activeName() const { return active_; }
    // The sky and material textures of the active scene; reset when a scene is entered.
    SceneLooks& looks() { return looks_; }
    int activeBuildIndex() const { return buildIndexOf(active_); }
    // Every load asked for, in order (immediate or background), for assertions.
    const std::vector<std::string>& requests() const { return requests_; }
    // A long play (the window) forgets them each frame: they would grow with every load.
    void forgetRequests() { requests_.clear(); }
    int sceneLoads() const { return loads_; }

    // Called by the world's frame.
    void applyPending();          // step 1
    void advanceBackground();     // step 5, before routines resume
    bool hasPending() const { return pending_.has_value() || !background_.empty(); }

private:
    struct Pending {
        std::string name;
    };
    struct Background {
        std::shared_ptr<AsyncLoad> op;
        std::optional<SceneBuild> build;  // prepared when the load reports done
    };
    // Logs why when the scene cannot be built; the current scene stays.
    std::optional<SceneBuild> prepare(const std::string& name);
    void enter(const std::string& name, const SceneBuild& build);

    World& world_;
    std::vector<std::string> buildList_;
    SceneSource source_;
    std::vector<std::pair<std::string, std::function<void(World&)>>> registered_;
    std::optional<Pending> pending_;
    std::vector<Background> background_;
    std::string active_;
    SceneLooks looks_;
    std::vector<std::string> requests_;
    int loads_ = 0;
};

} // namespace cw
