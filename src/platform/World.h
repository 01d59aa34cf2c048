#pragma once
// The world: every live scene object, the frame loop and time.
//
// One frame (`step`):
//   1. a pending scene change takes effect
//   2. start for scripts that need it
//   3. fixed steps (fixedUpdate, physics, contact callbacks) per 0.02 s of scaled time
//   4. update
//   5. due delayed calls; routines waiting for next frame, seconds or a finished load
//   6. lateUpdate
//   7. end of frame: routines waiting for it, queued destruction, end-of-frame hooks
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Scenes.h"
#include "platform/Services.h"

namespace cw {

class Script;
class PhysicsSystem;

struct Time {
    double time = 0;           // scaled seconds since the world began
    double unscaledTime = 0;
    float deltaTime = 0;       // this frame, scaled
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    long long frameCount = 0;
    double sceneStartTime = 0;
    double timeSinceSceneLoad() const { return time - sceneStartTime; }
};

class World {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxDelta = 1.0 / 3.0;

    explicit World(Services services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world scripts and handles resolve against (one at a time).
    static World* current() { return current_; }

    Services& services() { return services_; }
    LogService& log() { return services_.log; }
    SceneManager& scenes() { return scenes_; }
    Time& time() { return time_; }
    PhysicsSystem& physics() { return *physics_; }
    void setPhysics(std::unique_ptr<PhysicsSystem> physics);

    // ---- objects ----
    // A new active object in the current scene (at the root unless a parent is given).
    // Lifecycle calls for its scripts wait until `activate` (scene build) or run at
    // once when the world is running (see `addScript`).
    GameObject& create(std::string name, ObjectRef parent = {});
    // A template: kept out of the hierarchy, never awake; copied by instantiate.
    GameObject& createTemplate(std::string name, ObjectRef parent = {});
    GameObject* resolve(ObjectId id) const;
    // Deep copy with components and field values; internal references remapped.
    ObjectRef instantiate(ObjectRef source, ObjectRef parent = {});
    // Queued; happens at the end of the frame.
    void destroy(ObjectRef target);
    void destroy(const ComponentRefBase& target);
    // Runs awake/onEnable for a freshly built tree (scene build, instantiate).
    void activateTree(GameObject& root);

    std::vector<ObjectRef> roots() const;
    ObjectRef find(const std::string& pathOrName) const;   // "/A/B" path or a name anywhere
    ObjectRef findWithTag(const std::string& tag) const;   // active objects only
    std::vector<ObjectRef> findAllWithTag(const std::string& tag) const;
    int objectCount() const { return liveCount_; }
    void forEachObject(const std::function<void(GameObject&)>& fn) const;

    // Named resources: templates loaded by name (cached until the scene changes).
    using ResourceLoader = std::function<ObjectRef(World&, const std::string&)>;
    void setResourceLoader(ResourceLoader loader) { resourceLoader_ = std::move(loader); }
    ObjectRef loadResource(const std::string& name);

    // ---- frame ----
    void step(double realDelta);
    // Things other threads hand to the main thread; run at the start of a frame.
    void post(std::function<void()> fn);
    // Run at the end of every frame (saved progress commits here).
    void addEndOfFrameHook(std::function<void()> hook);
    bool inFrame() const { return inFrame_; }

    // ---- contacts (physics and scenarios report here) ----
    void sendTriggerEnter(ObjectRef self, ObjectRef other);
    void sendTriggerStay(ObjectRef self, ObjectRef other);
    void sendTriggerExit(ObjectRef self, ObjectRef other);
    void sendCollisionEnter(ObjectRef self, ObjectRef other);
    // Sees every contact reported ("enter", "stay", "exit", "collision"), for traces and scenarios.
    using ContactObserver = std::function<void(const char* kind, ObjectRef self, ObjectRef other)>;
    void setContactObserver(ContactObserver fn) { contactObserver_ = std::move(fn); }

    // ---- internals used by GameObject, Script and the loaders ----
    void onActiveChanged(GameObject& obj);
    void onScriptEnabledChanged(Script& s);
    void onComponentAdded(GameObject& obj, Component& c);
    // Keeps the list of roots right when an object moves to or from the top.
    void onParentChanged(GameObject& obj, ObjectId oldParent);
    void startRoutine(Script& owner, Routine r, std::string name);
    void stopRoutines(const Script& owner, std::string_view name, bool all);
    int routineCount(const Script& owner) const;
    void invoke(Script& owner, std::string op, double delay);
    void cancelInvoke(const Script& owner, std::string_view op, bool all);
    bool isInvoking(const Script& owner, std::string_view op) const;
    void warn(const std::string& text);
    // Ends the current scene: every object destroyed now (onDisable, onDestroy).
    void clearScene();
    // Called by the scene manager around a build.
    void beginSceneBuild();
    void endSceneBuild();

private:
    static inline World* current_ = nullptr;
    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint64_t serial = 0;
    };
    struct RoutineEntry {
        ComponentRefBase owner;
        std::string name;
        Routine::Handle handle;
        bool dead = false;
        bool running = false;
    };
    struct InvokeEntry {
        ComponentRefBase owner;
        std::string op;
        double due = 0;
        long long frame = 0;
        bool dead = false;
    };

    GameObject& newObject(std::string name, ObjectRef parent, bool asTemplate);
    void propagateActive(GameObject& obj);
    void updateScriptState(Script& s);
    void runAwake(Script& s);
    void resumeRoutines(int phase);
    void runInvokes();
    void runStarts();
    template <class Fn> void forEachTicking(int which, Fn&& fn);
    void forgetScript(Script* s);
    void destroyNow(GameObject& obj);
    void destroyQueued();
    void sweepRoutines();
    void sweepRoutinesIfIdle();
    void killRoutinesOf(const GameObject& obj);
    template <class Fn> void sendContact(const char* kind, ObjectRef self, ObjectRef other, Fn fn);

    Services services_;
    SceneManager scenes_;
    Time time_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<ObjectId> rootOrder_;
    int liveCount_ = 0;
    std::vector<Script*> scripts_;  // not owning; registration order, nulled when destroyed
    // The scripts whose class declares update, fixedUpdate or lateUpdate, in the same
    // order: a frame never visits the others.
    std::vector<Script*> ticking_[3];
    bool scriptsForgotten_ = false;  // nulls to sweep out of the lists
    bool startsPending_ = false;     // some script may be waiting for its start
    std::deque<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<ObjectId> destroyObjects_;
    std::vector<ComponentRefBase> destroyComponents_;
    std::vector<std::function<void()>> endOfFrameHooks_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    double fixedAccumulator_ = 0;
    long long resumePass_ = 0;
public:
    long long resumePass() const { return resumePass_; }
private:
    bool inFrame_ = false;
    int buildDepth_ = 0;
    int routineDepth_ = 0;  // routines being run by startRoutine, outside the frame's passes
    ResourceLoader resourceLoader_;
    ContactObserver contactObserver_;
    std::vector<std::pair<std::string, ObjectRef>> resources_;
};

} // namespace cw
