#pragma once
// Base of every screen script: lifecycle hooks, timed sequences, delayed calls
// and the services of the world it lives in.
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"

namespace cw {

class World;
class SceneManager;
struct Time;
struct Services;
class LogService;
class RandomService;
class AppService;
class AudioService;
class InputService;
class AdsService;
class AnalyticsService;

class Script : public Component {
public:
    Script() = default;
    ~Script() override;

    // Lifecycle hooks, in the order the world calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(ObjectRef /*other*/) {}
    virtual void onTriggerStay(ObjectRef /*other*/) {}
    virtual void onTriggerExit(ObjectRef /*other*/) {}
    virtual void onCollisionEnter(ObjectRef /*other*/) {}

    void setEnabled(bool on) override;

    // Timed sequences. An unnamed sequence can only be stopped all at once.
    void startRoutine(Routine r, std::string name = {});
    // By registered name: `startRoutine("LoadBar", 2.5f)`. Unknown: warning.
    bool startRoutine(std::string_view name, const Value& arg) { return startRoutine(name, argsOf(arg)); }
    bool startRoutine(std::string_view name, const Args& args);
    bool startRoutine(std::string_view name) { return startRoutine(name, Args{}); }
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    int runningRoutines() const;

    // Delayed calls of this script's registered operations.
    void invoke(std::string_view op, float delaySeconds);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;

    // Calls a registered operation by name and argument list (warning if none fits).
    bool callOperation(std::string_view op, const Value& arg = {}) { return callOperation(op, argsOf(arg)); }
    bool callOperation(std::string_view op, const Args& args);

    World& world() const;
    SceneManager& scenes() const;
    Time& time() const;
    Services& services() const;
    LogService& log() const;
    RandomService& random() const;
    AppService& app() const;
    AudioService& audio() const;
    InputService& input() const;
    AdsService& ads() const;
    AnalyticsService& analytics() const;
    // Console print: goes to the log service.
    void print(std::string_view line) const;

    ObjectRef instantiate(ObjectRef source, ObjectRef parent = {}) const;
    ObjectRef instantiate(ObjectRef source, Vec3 position, Quat rotation) const;
    void destroy(ObjectRef target) const;
    void destroy(const ComponentRefBase& target) const;
    ObjectRef findWithTag(const std::string& tag) const;

protected:
    Script(const Script& o) : Component(o) {}

private:
    friend class World;
    bool awoken_ = false;
    bool started_ = false;
    bool notifiedEnabled_ = false;  // onEnable seen without a matching onDisable
    bool wantsStart_ = false;
};

} // namespace cw
