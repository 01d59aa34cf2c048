/*
 * Gives scripts short calls that forward to the current world and its services. Calls by name are
 * first looked up in the script's class information, which warns about a bad name or argument list
 * before the world is asked to act. Routines and delayed calls belong to an attached script:
 * without attachment, starting and stopping do nothing and queries answer false or zero.
 */
#include "platform/Script.h"

#include "platform/World.h"

namespace cw {

Script::~Script() = default;

namespace {
World& worldOf() {
    // Scripts only run inside a world; a stand-in script still needs one to log to.
    World* w = World::current();
    // The accessors return references, so there is no empty result to hand back when no world is
    // current.
    if (!w) std::abort();
    return *w;
}
} // namespace

// Looked up on each call, not stored in the script, so the same script follows whichever world is
// current.
World& Script::world() const { return worldOf(); }
SceneManager& Script::scenes() const { return world().scenes(); }
Time& Script::time() const { return world().time(); }
Services& Script::services() const { return world().services(); }
LogService& Script::log() const { return services().log; }
RandomService& Script::random() const { return services().random; }
AppService& Script::app() const { return services().app; }
AudioService& Script::audio() const { return services().audio; }
InputService& Script::input() const { return services().input; }
AdsService& Script::ads() const { return services().ads; }
AnalyticsService& Script::analytics() const { return services().analytics; }
void Script::print(std::string_view line) const { log().print(line); }

void Script::setEnabled(bool on) {
    // Setting the same state again must not reach the world, which is told of real changes only.
    // The base class is updated first, so the world is handed a script that already has its new
    // state.
    if (enabled() == on) return;
    Component::setEnabled(on);
    if (attached()) world().onScriptEnabledChanged(*this);
}

// When the script is not attached, the routine is dropped without a warning.
void Script::startRoutine(Routine r, std::string name) {
    if (!attached()) return;
    world().startRoutine(*this, std::move(r), std::move(name));
}

bool Script::startRoutine(std::string_view name, const Args& args) {
    const RoutineInfo* info = classInfo().routine(name, args);
    if (!info) {
        // The lookup with arguments has failed; a second one by name alone only picks the warning,
        // telling a wrong argument list from an unknown name.
        if (classInfo().routine(name))
            world().warn("warning: " + typeName() + ": timed sequence \"" + std::string(name) + "\" takes other arguments");
        else
            world().warn("warning: " + typeName() + ": no timed sequence named \"" + std::string(name) + "\"");
        return false;
    }
    if (!attached()) return false;
    // The lookup name is passed on as the routine's name, which lets stopRoutine find it later.
    startRoutine(info->make(*this, args), std::string(name));
    return true;
}

void Script::stopRoutine(std::string_view name) {
    if (attached()) world().stopRoutines(*this, name, false);
}
void Script::stopAllRoutines() {
    if (attached()) world().stopRoutines(*this, {}, true);
}
int Script::runningRoutines() const { return attached() ? world().routineCount(*this) : 0; }

void Script::invoke(std::string_view op, float delaySeconds) {
    // Checked when the call is requested, so a misspelt name is reported at once and not after the
    // delay. Only the name is checked here, not the arguments.
    if (!classInfo().op(op)) {
        world().warn("warning: " + typeName() + ": no operation named \"" + std::string(op) + "\" to call later");
        return;
    }
    if (attached()) world().invoke(*this, std::string(op), delaySeconds);
}
void Script::cancelInvoke(std::string_view op) {
    if (attached()) world().cancelInvoke(*this, op, false);
}
void Script::cancelInvoke() {
    if (attached()) world().cancelInvoke(*this, {}, true);
}
// The attachment test comes first, so a detached script can ask this even when no world is
// current.
bool Script::isInvoking(std::string_view op) const { return attached() && world().isInvoking(*this, op); }

// Runs the operation immediately and, unlike invoke, does not require attachment. True means that
// an operation was found and called; it says nothing about what the operation did.
bool Script::callOperation(std::string_view op, const Args& args) {
    const OpInfo* info = classInfo().op(op, args);
    if (!info) {
        if (classInfo().op(op))
            world().warn("warning: " + typeName() + ": " + classInfo().opSignatures(op) + " takes other arguments");
        else
            world().warn("warning: " + typeName() + ": no operation named \"" + std::string(op) + "\"");
        return false;
    }
    info->call(*this, args);
    return true;
}

ObjectRef Script::instantiate(ObjectRef source, ObjectRef parent) const { return world().instantiate(source, parent); }

ObjectRef Script::instantiate(ObjectRef source, Vec3 position, Quat rotation) const {
    // The copy is made without a parent and placed afterwards, so anything that runs inside
    // instantiate sees it before the position and rotation are set. An empty result is returned as
    // it is.
    ObjectRef copy = world().instantiate(source, {});
    if (GameObject* o = copy.get()) {
        o->setPosition(position);
        o->setRotation(rotation);
    }
    return copy;
}

void Script::destroy(ObjectRef target) const { world().destroy(target); }
void Script::destroy(const ComponentRefBase& target) const { world().destroy(target); }
ObjectRef Script::findWithTag(const std::string& tag) const { return world().findWithTag(tag); }

} // namespace cw
