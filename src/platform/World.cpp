/*
 * Owns the objects of one world, drives the lifecycle of their scripts and runs the frame. Objects
 * sit in numbered slots, and a handle resolves only while its serial matches the slot's, so stale
 * handles read as gone. Scripts may create, switch or destroy objects from their callbacks; passes
 * that call them therefore work on copied lists, or on lists whose dead entries are nulled and
 * erased later. destroy only queues, and step frees the queue near the end of the frame. current_
 * is the world in which handles resolve, so step and teardown set it first.
 */
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/CameraChoice.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/Script.h"

namespace cw {

namespace {
std::vector<World*> gLive;  // so the current world is never one already gone
// Starts at 1, because 0 marks a freed slot.
uint64_t gNextSerial = 1;  // process-wide: handles never alias across worlds

// Walks the live subtree of `root` in file order (pre-order).
template <class Fn>
void preOrder(GameObject& root, Fn&& fn) {
    // The children are copied after fn has run, so those it adds are visited too. fn must not free
    // the object it is given, as its child list is read next.
    fn(root);
    std::vector<ObjectId> kids = root.children();
    for (ObjectId id : kids)
        if (GameObject* c = detail::resolveObject(id)) preOrder(*c, fn);
}

// A copy in component order, so a callback that adds a component does not upset the caller's loop.
std::vector<Script*> scriptsOf(const GameObject& obj) {
    std::vector<Script*> out;
    for (auto& c : obj.components())
        if (auto* s = dynamic_cast<Script*>(c.get())) out.push_back(s);
    return out;
}
} // namespace

// The newest world becomes the current one. Starting with NullPhysics means physics_ can be called
// without a null test.
World::World(Services services) : services_(services), scenes_(*this), physics_(std::make_unique<NullPhysics>()) {
    gLive.push_back(this);
    current_ = this;
}

World::~World() {
    World* before = current_;
    current_ = this;  // handles resolve while the scene is torn down
    clearScene();
    std::erase(gLive, this);
    // Worlds may go in any order; fall back to one still alive.
    current_ = before != this ? before : (gLive.empty() ? nullptr : gLive.back());
}

void World::setPhysics(std::unique_ptr<PhysicsSystem> physics) {
    physics_ = physics ? std::move(physics) : std::make_unique<NullPhysics>();
    // Components that joined earlier were announced only to the previous system, so the new one
    // hears about each of them now.
    forEachObject([&](GameObject& o) {
        for (auto& c : o.components()) physics_->componentAdded(*c);
    });
}

void World::warn(const std::string& text) { services_.log.warn(text); }

// ---- objects -------------------------------------------------------------

GameObject& World::newObject(std::string name, ObjectRef parentRef, bool asTemplate) {
    uint32_t index;
    // The slot freed last is reused first. The fresh serial below is what keeps old handles from
    // reaching the new object.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.serial = gNextSerial++;
    slot.obj = std::make_unique<GameObject>(this, std::move(name));
    GameObject& obj = *slot.obj;
    obj.id_ = ObjectId{index, slot.serial};
    obj.template_ = asTemplate;
    obj.moved();
    ++liveCount_;
    // The link is stored on both sides. A parent handle that does not resolve makes the object a
    // root.
    if (GameObject* parent = parentRef.get()) {
        obj.parent_ = parent->id();
        parent->children_.push_back(obj.id_);
    } else {
        rootOrder_.push_back(obj.id_);
    }
    return obj;
}

GameObject& World::create(std::string name, ObjectRef parent) { return newObject(std::move(name), parent, false); }

GameObject& World::createTemplate(std::string name, ObjectRef parent) {
    return newObject(std::move(name), parent, true);
}

// If slot 3 was freed with serial 17 and reused with 42, an id of {3, 17} gives null and {3, 42}
// the new object.
GameObject* World::resolve(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return (s.serial == id.serial && s.obj) ? s.obj.get() : nullptr;
}

std::vector<ObjectRef> World::roots() const {
    std::vector<ObjectRef> out;
    for (ObjectId id : rootOrder_)
        if (resolve(id)) out.emplace_back(id);
    return out;
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    // Walks a copy of the root order, since fn may create, reparent or remove roots.
    for (ObjectId id : std::vector<ObjectId>(rootOrder_))
        if (GameObject* o = resolve(id)) preOrder(*o, fn);
}

ObjectRef World::find(const std::string& p) const {
    // "/A/B" names scene objects, "#A/B" templates, as scene files do; a copy made
    // from a template has the template's name, and the path means the copy.
    if (!p.empty() && (p[0] == '/' || p[0] == '#')) {
        bool templates = p[0] == '#';
        std::string rest = p.substr(1);
        size_t slash = rest.find('/');
        // For "/Car/Wheel" this is "Car", and "Wheel" is looked up below it. Without a second
        // slash the whole rest is the name.
        std::string first = rest.substr(0, slash);
        for (ObjectId id : rootOrder_) {
            GameObject* o = resolve(id);
            if (!o || o->name() != first || o->isTemplate() != templates) continue;
            if (slash == std::string::npos) return o->ref();
            // Roots may share a name, so a miss under one goes on to the next.
            if (ObjectRef r = o->find(rest.substr(slash + 1))) return r;
        }
        return {};
    }
    ObjectRef found;
    forEachObject([&](GameObject& o) {
        // The walk cannot stop early; testing found keeps the first match in pre-order. Inactive
        // objects count here, unlike in the tag searches.
        if (!found && !o.isTemplate() && o.name() == p) found = o.ref();
    });
    return found;
}

ObjectRef World::findWithTag(const std::string& tag) const {
    ObjectRef found;
    forEachObject([&](GameObject& o) {
        if (!found && o.tag() == tag && o.activeInHierarchy()) found = o.ref();
    });
    return found;
}

std::vector<ObjectRef> World::findAllWithTag(const std::string& tag) const {
    std::vector<ObjectRef> out;
    forEachObject([&](GameObject& o) {
        if (o.tag() == tag && o.activeInHierarchy()) out.push_back(o.ref());
    });
    return out;
}

// Expects parent_ to hold the new parent already. rootOrder_ lists exactly the objects without
// one, and an object that becomes a root goes to the end.
void World::onParentChanged(GameObject& obj, ObjectId oldParent) {
    if (!oldParent.valid()) std::erase(rootOrder_, obj.id());
    if (!obj.parent_.valid()) rootOrder_.push_back(obj.id());
}

void World::onComponentAdded(GameObject& obj, Component& c) {
    // The serial comes first, because the physics system builds handles from the component and
    // later finds them by that number.
    c.serial_ = gNextSerial++;
    c.classInfo().labelFields(c);
    physics_->componentAdded(c);
    if (auto* s = dynamic_cast<Script*>(&c)) {
        scripts_.push_back(s);
        const ClassInfo& info = s->classInfo();
        // Only scripts whose class has the callback enter a list, so a pass does not visit the
        // others. Each list keeps the order of joining.
        if (info.hasUpdate) ticking_[0].push_back(s);
        if (info.hasFixedUpdate) ticking_[1].push_back(s);
        if (info.hasLateUpdate) ticking_[2].push_back(s);
        // During a scene build this waits for endSceneBuild, so awake finds the complete scene.
        if (buildDepth_ == 0) updateScriptState(*s);
    }
    (void)obj;
}

ObjectRef World::loadResource(const std::string& name) {
    // A cached entry whose object is gone is passed over and the loader runs again. A failed load
    // is not stored, so the next call retries it.
    for (auto& [n, ref] : resources_)
        if (n == name && ref) return ref;
    if (!resourceLoader_) {
        warn("warning: resource \"" + name + "\": no resources in this world");
        return {};
    }
    ObjectRef ref = resourceLoader_(*this, name);
    if (ref) resources_.emplace_back(name, ref);
    return ref;
}

// ---- lifecycle -------------------------------------------------------------

void World::runAwake(Script& s) {
    if (s.awoken_) return;
    // Set before the call, so an awake that switches its own object off and on does not run twice.
    s.awoken_ = true;
    s.awake();
}

// Compares what the script should be with what it was last told, and calls onEnable or onDisable
// only on a difference. Calling it again without a change does nothing.
void World::updateScriptState(Script& s) {
    GameObject& obj = s.gameObject();
    if (obj.isStandIn()) return;
    bool activeHere = obj.activeInHierarchy();
    if (activeHere && !s.awoken_) {
        runAwake(s);
        activeHere = obj.activeInHierarchy();  // awake may have switched its object off
    }
    bool want = activeHere && s.enabled() && !obj.pendingDestroy_;
    if (want && !s.notifiedEnabled_) {
        // The flag changes before the callback because onEnable may disable the script again; the
        // nested call then sees the new state and sends onDisable. start is only requested here
        // and runs in runStarts.
        s.notifiedEnabled_ = true;
        if (!s.started_) {
            s.wantsStart_ = true;
            startsPending_ = true;
        }
        s.onEnable();
    } else if (!want && s.notifiedEnabled_) {
        s.notifiedEnabled_ = false;
        s.onDisable();
    }
}

void World::onScriptEnabledChanged(Script& s) {
    if (buildDepth_ == 0) updateScriptState(s);
}

void World::onActiveChanged(GameObject& obj) {
    if (buildDepth_ > 0) return;
    propagateActive(obj);
}

void World::propagateActive(GameObject& root) {
    // Ids are gathered before any callback runs, so objects that scripts remove on the way are
    // skipped by the failed resolve.
    std::vector<ObjectId> order;
    preOrder(root, [&](GameObject& o) { order.push_back(o.id()); });
    for (ObjectId id : order) {
        GameObject* o = resolve(id);
        if (!o) continue;
        // Switching an object off does not end its timed sequences: only the script, its object's
        // destruction or a scene change do.
        refreshCameras(*o);
        for (Script* s : scriptsOf(*o)) {
            Ref<Script> live(s);
            if (live) updateScriptState(*s);
        }
    }
}

void World::activateTree(GameObject& root) { propagateActive(root); }

void World::beginSceneBuild() { ++buildDepth_; }

void World::endSceneBuild() {
    // Builds may nest and only the outermost end activates. The depth is 0 by then, so objects
    // that awake creates come alive at once.
    if (--buildDepth_ > 0) return;
    for (ObjectId id : std::vector<ObjectId>(rootOrder_))
        if (GameObject* o = resolve(id)) activateTree(*o);
}

void World::runStarts() {
    if (!startsPending_) return;
    bool any = true;
    // Repeats until a pass starts nothing, so a script created or enabled by another's start gets
    // its own start in the same call.
    while (any) {
        any = false;
        startsPending_ = false;  // set again by any script that still waits
        // Loops by index because start may add scripts and make the vector reallocate.
        for (size_t i = 0; i < scripts_.size(); ++i) {
            Script* s = scripts_[i];
            if (!s || !s->wantsStart_ || s->started_) continue;
            // A script switched off before its start keeps its request and is started once it is
            // active again.
            if (!s->isActiveAndEnabled()) {
                startsPending_ = true;
                continue;
            }
            s->wantsStart_ = false;
            s->started_ = true;
            s->start();
            any = true;
        }
    }
}

template <class Fn>
void World::forEachTicking(int which, Fn&& fn) {
    std::vector<Script*>& list = ticking_[which];
    size_t n = list.size();  // scripts added during the pass wait for their start
    // The second bound guards against the list shrinking while a callback runs. Null entries are
    // scripts forgotten during the pass.
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Script* s = list[i];
        if (!s || !s->started_ || !s->notifiedEnabled_) continue;
        if (s->isActiveAndEnabled()) fn(*s);
    }
}

// Entries are nulled, not erased, so that a loop in progress keeps its positions; destroyQueued
// and clearScene close the gaps.
void World::forgetScript(Script* s) {
    std::replace(scripts_.begin(), scripts_.end(), s, static_cast<Script*>(nullptr));
    for (auto& list : ticking_) std::replace(list.begin(), list.end(), s, static_cast<Script*>(nullptr));
    scriptsForgotten_ = true;
}

// ---- destruction -------------------------------------------------------------

void World::destroy(ObjectRef target) {
    GameObject* o = target.get();
    if (!o) {
        if (!target.label().warned) detail::warnEmpty(target.label().name, target.label().index, "destroy of an empty reference");
        return;
    }
    if (o->pendingDestroy_) return;
    // The flag makes a second destroy of the same object do nothing, and makes updateScriptState
    // treat its scripts as disabled. The object still resolves until the queue is emptied.
    o->pendingDestroy_ = true;
    destroyObjects_.push_back(o->id());
}

void World::destroy(const ComponentRefBase& target) {
    if (!target.getBase()) {
        if (!target.label().warned) detail::warnEmpty(target.label().name, target.label().index, "destroy of an empty reference");
        return;
    }
    // Components carry no such flag, so one may be queued twice; the later entry no longer
    // resolves and is skipped.
    destroyComponents_.push_back(target);
}

// Works in three passes over the subtree: every onDisable, then every onDestroy, then the freeing.
// During the callbacks the objects of the subtree can therefore still reach one another.
void World::destroyNow(GameObject& root) {
    std::vector<ObjectId> order;
    preOrder(root, [&](GameObject& o) { order.push_back(o.id()); });
    for (ObjectId id : order) {
        GameObject* o = resolve(id);
        if (!o) continue;
        // Set before the callbacks, so a script that toggles itself in onDisable is not enabled
        // again.
        o->pendingDestroy_ = true;
        for (Script* s : scriptsOf(*o)) {
            if (s->notifiedEnabled_) {
                s->notifiedEnabled_ = false;
                s->onDisable();
            }
        }
    }
    for (ObjectId id : order) {
        GameObject* o = resolve(id);
        if (!o) continue;
        for (Script* s : scriptsOf(*o))
            if (s->awoken_) s->onDestroy();
        killRoutinesOf(*o);
        for (auto& e : invokes_)
            if (e.owner.objectId() == id) e.dead = true;
    }
    // Detach the root, then free every slot, deepest first.
    if (GameObject* parent = resolve(root.parent_)) std::erase(parent->children_, root.id());
    else std::erase(rootOrder_, root.id());
    // Reversed pre-order puts children before their parents.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = resolve(*it);
        if (!o) continue;
        physics_->objectRemoved(*o);
        for (auto& c : o->components_) {
            // The physics system must hear of the removal while the component exists, as it reads
            // the serial from it.
            physics_->componentRemoved(*c);
            if (auto* s = dynamic_cast<Script*>(c.get())) forgetScript(s);
        }
        Slot& slot = slots_[it->index];
        // The object leaves its slot and the serial is cleared before the destructor runs, so
        // handles used from there already read as gone.
        std::unique_ptr<GameObject> dying = std::move(slot.obj);
        slot.serial = 0;
        free_.push_back(it->index);
        --liveCount_;
        dying.reset();
    }
}

void World::destroyQueued() {
    // onDisable and onDestroy may queue more, so this runs until both lists stay empty. Each list
    // is moved out first, which lets callbacks append to it meanwhile.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.getBase();
            if (!c) continue;
            GameObject& o = c->gameObject();
            if (auto* s = dynamic_cast<Script*>(c)) {
                if (s->notifiedEnabled_) { s->notifiedEnabled_ = false; s->onDisable(); }
                if (s->awoken_) s->onDestroy();
                stopRoutines(*s, {}, true);
                cancelInvoke(*s, {}, true);
                // Has to come before the erase below, which frees the script that the lists point
                // to.
                forgetScript(s);
            }
            physics_->componentRemoved(*c);
            std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (ObjectId id : objs)
            if (GameObject* o = resolve(id)) destroyNow(*o);
    }
    if (scriptsForgotten_) {
        std::erase(scripts_, nullptr);
        for (auto& list : ticking_) std::erase(list, nullptr);
        scriptsForgotten_ = false;
    }
}

void World::clearScene() {
    physics_->clear();  // first, so tearing the scene down reports no contacts
    for (ObjectId id : std::vector<ObjectId>(rootOrder_))
        if (GameObject* o = resolve(id)) destroyNow(*o);
    // Marks what is left after the objects are gone, so the sweep drops every routine.
    for (auto& e : routines_) e.dead = true;
    invokes_.clear();
    sweepRoutines();
    destroyObjects_.clear();
    destroyComponents_.clear();
    std::erase(scripts_, nullptr);
    for (auto& list : ticking_) std::erase(list, nullptr);
    scriptsForgotten_ = false;
    rootOrder_.clear();
    // Cached resources go with the scene; the next loadResource asks the loader again.
    resources_.clear();
    // A teardown callback may have added components and so registered them again, hence the second
    // clear.
    physics_->clear();
}

// ---- contacts ------------------------------------------------------------------

template <class Fn>
void World::sendContact(const char* kind, ObjectRef self, ObjectRef other, Fn fn) {
    // Tells one side of a contact; the other needs its own call. An inactive object gets nothing,
    // and the observer is not told either.
    GameObject* o = self.get();
    if (!o || !o->activeInHierarchy()) return;
    if (contactObserver_) contactObserver_(kind, self, other);
    for (Script* s : scriptsOf(*o)) {
        Ref<Script> live(s);
        // Tested before each script, so one that an earlier callback disabled misses this contact.
        if (live && s->isActiveAndEnabled()) fn(*s);
    }
}

void World::sendTriggerEnter(ObjectRef self, ObjectRef other) {
    sendContact("enter", self, other, [&](Script& s) { s.onTriggerEnter(other); });
}
void World::sendTriggerStay(ObjectRef self, ObjectRef other) {
    sendContact("stay", self, other, [&](Script& s) { s.onTriggerStay(other); });
}
void World::sendTriggerExit(ObjectRef self, ObjectRef other) {
    sendContact("exit", self, other, [&](Script& s) { s.onTriggerExit(other); });
}
void World::sendCollisionEnter(ObjectRef self, ObjectRef other) {
    sendContact("collision", self, other, [&](Script& s) { s.onCollisionEnter(other); });
}

// ---- the frame -------------------------------------------------------------------

void World::post(std::function<void()> fn) {
    // May be called from any thread; the function itself runs on the thread that calls step.
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void World::addEndOfFrameHook(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }

void World::step(double realDelta) {
    current_ = this;
    inFrame_ = true;

    // A NaN or infinite delta becomes 0 and a negative one is raised to 0. The upper limit keeps a
    // long stall from turning into one huge frame.
    double real = std::isfinite(realDelta) ? std::clamp(realDelta, 0.0, kMaxDelta) : 0.0;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(real);
    time_.deltaTime = static_cast<float>(real * time_.timeScale);
    time_.unscaledTime += real;
    time_.time += real * time_.timeScale;
    time_.fixedDeltaTime = static_cast<float>(kFixedStep * time_.timeScale);

    std::vector<std::function<void()>> posted;
    {
        // The list is swapped out under the lock and run after it is released. A posted function
        // can therefore call post itself without a deadlock; that call runs in the next step.
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& fn : posted) fn();

    // 1. scene change
    scenes_.applyPending();
    // 2. start
    runStarts();
    // 3. fixed steps on scaled time
    fixedAccumulator_ += real * time_.timeScale;
    int steps = 0;
    // The small tolerance lets a sum that falls short by rounding count as a full step. With 2.5
    // steps due, two run and the half stays for the next frame.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep && steps < 20) {
        // fixedUpdate goes before the physics step, so what scripts set there takes effect in that
        // same step.
        forEachTicking(1, [](Script& s) { s.fixedUpdate(); });
        physics_->step(*this, static_cast<float>(kFixedStep));
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    // At the limit of 20 the backlog is dropped, so a slow frame does not burden the following
    // ones with catching up.
    if (steps == 20) fixedAccumulator_ = 0;
    // 4. update
    forEachTicking(0, [](Script& s) { s.update(); });
    // 5. delayed calls, then routines
    scenes_.advanceBackground();
    runInvokes();
    resumeRoutines(0);
    // 6. late update
    forEachTicking(2, [](Script& s) { s.lateUpdate(); });
    // 7. end of frame
    resumeRoutines(1);
    // Runs after the last callbacks of the frame, so an object destroyed in update still resolves
    // in lateUpdate. The hooks below already find it gone.
    destroyQueued();
    for (auto& hook : endOfFrameHooks_) hook();
    detail::releaseStandIns();

    inFrame_ = false;
}

} // namespace cw
