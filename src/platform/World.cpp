#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/Script.h"

namespace cw {

namespace {
World* gCurrent = nullptr;
std::vector<World*> gLive;  // so the current world is never one already gone
uint64_t gNextSerial = 1;  // process-wide: handles never alias across worlds
constexpr double kEpsilon = 1e-6;

// Walks the live subtree of `root` in file order (pre-order).
template <class Fn>
void preOrder(GameObject& root, Fn&& fn) {
    fn(root);
    std::vector<ObjectId> kids = root.children();
    for (ObjectId id : kids)
        if (GameObject* c = detail::resolveObject(id)) preOrder(*c, fn);
}

std::vector<Script*> scriptsOf(const GameObject& obj) {
    std::vector<Script*> out;
    for (auto& c : obj.components())
        if (auto* s = dynamic_cast<Script*>(c.get())) out.push_back(s);
    return out;
}
} // namespace

void detail::beginWait(WaitState& w, WaitKind kind, double seconds, std::shared_ptr<const AsyncLoad> load) {
    w.kind = kind;
    w.seconds = seconds;
    w.load = std::move(load);
    if (World* world = World::current()) {
        w.startTime = world->time().time;
        w.startFrame = world->time().frameCount;
        w.startPass = world->resumePass();
    }
}

void Routine::promise_type::unhandled_exception() {
    if (World* w = World::current()) w->log().error("error: a timed sequence threw an exception and was ended");
}

World::World(Services services) : services_(services), scenes_(*this), physics_(std::make_unique<NullPhysics>()) {
    gLive.push_back(this);
    gCurrent = this;
}

World::~World() {
    World* before = gCurrent;
    gCurrent = this;  // handles resolve while the scene is torn down
    clearScene();
    std::erase(gLive, this);
    // Worlds may go in any order; fall back to one still alive.
    gCurrent = before != this ? before : (gLive.empty() ? nullptr : gLive.back());
}

World* World::current() { return gCurrent; }

void World::setPhysics(std::unique_ptr<PhysicsSystem> physics) {
    physics_ = physics ? std::move(physics) : std::make_unique<NullPhysics>();
    forEachObject([&](GameObject& o) {
        for (auto& c : o.components()) physics_->componentAdded(*c);
    });
}

void World::warn(const std::string& text) { services_.log.warn(text); }

// ---- objects -------------------------------------------------------------

GameObject& World::newObject(std::string name, ObjectRef parentRef, bool asTemplate) {
    uint32_t index;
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
    ++liveCount_;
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
        std::string first = rest.substr(0, slash);
        for (ObjectId id : rootOrder_) {
            GameObject* o = resolve(id);
            if (!o || o->name() != first || o->isTemplate() != templates) continue;
            if (slash == std::string::npos) return o->ref();
            if (ObjectRef r = o->find(rest.substr(slash + 1))) return r;
        }
        return {};
    }
    ObjectRef found;
    forEachObject([&](GameObject& o) {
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

void World::onParentChanged(GameObject& obj, ObjectId oldParent) {
    if (!oldParent.valid()) std::erase(rootOrder_, obj.id());
    if (!obj.parent_.valid()) rootOrder_.push_back(obj.id());
}

void World::onComponentAdded(GameObject& obj, Component& c) {
    c.serial_ = gNextSerial++;
    c.classInfo().labelFields(c);
    physics_->componentAdded(c);
    if (auto* s = dynamic_cast<Script*>(&c)) {
        scripts_.push_back(s);
        if (buildDepth_ == 0) updateScriptState(*s);
    }
    (void)obj;
}

ObjectRef World::loadResource(const std::string& name) {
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

namespace {
struct Remap {
    std::map<uint64_t, ObjectId> objects;                      // source serial -> copy
    std::map<uint64_t, std::pair<ObjectId, uint64_t>> comps;  // source component serial -> copy

    void remapObject(ObjectRef& r) const {
        auto it = objects.find(r.id().serial);
        if (it == objects.end()) return;
        RefLabel keep = r.label();
        r = ObjectRef(it->second);
        r.labelled(keep);
    }

    void value(const TypeDesc& t, void* a) const {
        switch (t.kind) {
            case Kind::Object: remapObject(*static_cast<ObjectRef*>(a)); break;
            case Kind::Component: {
                auto* r = static_cast<ComponentRefBase*>(a);
                auto it = comps.find(r->serial());
                if (it != comps.end()) r->assign(it->second.first, it->second.second);
                break;
            }
            case Kind::Array:
                for (int i = 0, n = t.arraySize(a); i < n; ++i) value(*t.element, t.arrayAt(a, i));
                break;
            case Kind::Record:
                for (auto& f : t.record->fields) value(*f.type, f.address(a));
                break;
            case Kind::Binding: {
                auto* b = static_cast<Binding*>(a);
                remapObject(b->target);
                if (auto* arg = std::get_if<ObjectRef>(&b->arg)) remapObject(*arg);
                break;
            }
            default: break;
        }
    }
};
} // namespace

ObjectRef World::instantiate(ObjectRef sourceRef, ObjectRef parent) {
    GameObject* source = sourceRef.get();
    if (!source) {
        if (!sourceRef.label().warned) detail::warnEmpty(sourceRef.label().name, sourceRef.label().index, "instantiate of an empty reference");
        return {};
    }
    // The source tree is listed before anything is copied: the copy may be
    // placed inside the source itself and must not copy itself in turn.
    struct Item {
        GameObject* src;
        int parent;  // index into items; -1 for the root
    };
    std::vector<Item> items;
    std::function<void(GameObject&, int)> collect = [&](GameObject& o, int parentIndex) {
        int self = static_cast<int>(items.size());
        items.push_back({&o, parentIndex});
        for (ObjectId cid : o.children_)
            if (GameObject* child = resolve(cid)) collect(*child, self);
    };
    collect(*source, -1);

    Remap remap;
    std::vector<GameObject*> copies;
    ++buildDepth_;
    for (const Item& item : items) {
        GameObject& src = *item.src;
        ObjectRef under = item.parent < 0 ? parent : copies[static_cast<size_t>(item.parent)]->ref();
        GameObject& dst = newObject(src.name(), under, false);
        dst.tag_ = src.tag_;
        dst.active_ = src.active_;
        dst.localPosition_ = src.localPosition_;
        dst.localRotation_ = src.localRotation_;
        dst.localScale_ = src.localScale_;
        dst.looks_ = src.looks_;
        remap.objects[src.id().serial] = dst.id();
        for (auto& c : src.components_) {
            std::unique_ptr<Component> cloned = c->clone();
            if (!cloned) {
                warn("warning: " + src.path() + ": a component of an unregistered class was not copied");
                continue;
            }
            Component& cc = dst.addComponent(std::move(cloned));
            remap.comps[c->serial()] = {dst.id(), cc.serial()};
        }
        copies.push_back(&dst);
    }
    if (copies.empty()) {  // never: the source itself is always listed
        --buildDepth_;
        return {};
    }
    GameObject& root = *copies.front();
    for (GameObject* dst : copies)
        for (auto& c : dst->components_)
            for (auto& f : c->classInfo().fields) remap.value(*f.type, f.address(c.get()));
    --buildDepth_;
    if (buildDepth_ == 0) activateTree(root);
    return root.ref();
}

// ---- lifecycle -------------------------------------------------------------

void World::runAwake(Script& s) {
    if (s.awoken_) return;
    s.awoken_ = true;
    s.awake();
}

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
        s.notifiedEnabled_ = true;
        if (!s.started_) s.wantsStart_ = true;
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
    std::vector<ObjectId> order;
    preOrder(root, [&](GameObject& o) { order.push_back(o.id()); });
    for (ObjectId id : order) {
        GameObject* o = resolve(id);
        if (!o) continue;
        bool now = o->activeInHierarchy();
        if (!now && o->wasActiveInHierarchy_) killRoutinesOf(*o);
        o->wasActiveInHierarchy_ = now;
        for (Script* s : scriptsOf(*o)) {
            Ref<Script> live(s);
            if (live) updateScriptState(*s);
        }
    }
}

void World::activateTree(GameObject& root) {
    std::vector<ObjectId> order;
    preOrder(root, [&](GameObject& o) { order.push_back(o.id()); });
    for (ObjectId id : order) {
        GameObject* o = resolve(id);
        if (!o) continue;
        o->wasActiveInHierarchy_ = o->activeInHierarchy();
        for (Script* s : scriptsOf(*o)) {
            Ref<Script> live(s);
            if (live) updateScriptState(*s);
        }
    }
}

void World::beginSceneBuild() { ++buildDepth_; }

void World::endSceneBuild() {
    if (--buildDepth_ > 0) return;
    for (ObjectId id : std::vector<ObjectId>(rootOrder_))
        if (GameObject* o = resolve(id)) activateTree(*o);
}

void World::runStarts() {
    bool any = true;
    while (any) {
        any = false;
        for (size_t i = 0; i < scripts_.size(); ++i) {
            Script* s = scripts_[i];
            if (!s || !s->wantsStart_ || s->started_ || !s->isActiveAndEnabled()) continue;
            s->wantsStart_ = false;
            s->started_ = true;
            s->start();
            any = true;
        }
    }
}

void World::forEachScript(const std::function<void(Script&)>& fn, int which) {
    size_t n = scripts_.size();  // scripts added during the pass wait for their start
    for (size_t i = 0; i < n; ++i) {
        Script* s = scripts_[i];
        if (!s || !s->started_ || !s->notifiedEnabled_) continue;
        const ClassInfo& info = s->classInfo();
        bool ticks = which == 0 ? info.hasUpdate : which == 1 ? info.hasFixedUpdate : info.hasLateUpdate;
        if (ticks && s->isActiveAndEnabled()) fn(*s);
    }
}

// ---- routines and delayed calls --------------------------------------------

void World::startRoutine(Script& owner, Routine r, std::string name) {
    Routine::Handle h = r.release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy()) {
        warn("warning: " + owner.typeName() + ": cannot start a timed sequence on an inactive object; skipped");
        h.destroy();
        return;
    }
    routines_.push_back(RoutineEntry{ComponentRefBase(owner.ownerId(), owner.serial()), std::move(name), h, false, false});
    RoutineEntry& e = routines_.back();  // stays valid: nothing is erased while a routine runs
    e.running = true;
    ++routineDepth_;
    h.resume();
    --routineDepth_;
    e.running = false;
    if (h.done()) e.dead = true;
    sweepRoutinesIfIdle();
}

void World::stopRoutines(const Script& owner, std::string_view name, bool all) {
    for (auto& e : routines_)
        if (e.owner.serial() == owner.serial() && (all || e.name == name)) e.dead = true;
    sweepRoutinesIfIdle();
}

int World::routineCount(const Script& owner) const {
    int n = 0;
    for (auto& e : routines_)
        if (!e.dead && e.owner.serial() == owner.serial()) ++n;
    return n;
}

void World::killRoutinesOf(const GameObject& obj) {
    for (auto& e : routines_)
        if (e.owner.objectId() == obj.id()) e.dead = true;
}

void World::sweepRoutines() {
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->dead && !it->running) {
            it->handle.destroy();
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
}

void World::sweepRoutinesIfIdle() {
    // Erasing from the middle of the deque would move entries a running routine's caller still holds.
    if (!inFrame_ && routineDepth_ == 0) sweepRoutines();
}

void World::resumeRoutines(int phase) {
    ++resumePass_;
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead || e.running) continue;
        WaitState& w = e.handle.promise().wait;
        if (w.startPass >= resumePass_) continue;
        bool due = false;
        if (phase == 0) {
            bool laterFrame = w.startFrame < time_.frameCount;
            switch (w.kind) {
                case WaitKind::Seconds: due = laterFrame && time_.time - w.startTime + kEpsilon >= w.seconds; break;
                case WaitKind::NextFrame: due = laterFrame; break;
                case WaitKind::LoadDone: due = !w.load || w.load->done; break;
                default: break;
            }
        } else {
            due = w.kind == WaitKind::EndOfFrame;
        }
        if (!due) continue;
        if (!e.owner.getBase()) { e.dead = true; continue; }
        w.kind = WaitKind::None;
        e.running = true;
        Routine::Handle h = e.handle;
        h.resume();
        RoutineEntry& again = routines_[i];  // deque references survive push_back
        again.running = false;
        if (h.done()) again.dead = true;
    }
    sweepRoutines();
}

void World::invoke(Script& owner, std::string op, double delay) {
    invokes_.push_back(InvokeEntry{ComponentRefBase(owner.ownerId(), owner.serial()), std::move(op),
                                   time_.time + std::max(0.0, delay), time_.frameCount, false});
}

void World::cancelInvoke(const Script& owner, std::string_view op, bool all) {
    for (auto& e : invokes_)
        if (e.owner.serial() == owner.serial() && (all || e.op == op)) e.dead = true;
}

bool World::isInvoking(const Script& owner, std::string_view op) const {
    for (auto& e : invokes_)
        if (!e.dead && e.owner.serial() == owner.serial() && (op.empty() || e.op == op)) return true;
    return false;
}

void World::runInvokes() {
    std::vector<size_t> dueList;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        const InvokeEntry& e = invokes_[i];
        if (!e.dead && e.frame < time_.frameCount && time_.time + kEpsilon >= e.due) dueList.push_back(i);
    }
    std::stable_sort(dueList.begin(), dueList.end(), [&](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
    for (size_t i : dueList) {
        if (invokes_[i].dead) continue;  // cancelled by an earlier call this frame
        invokes_[i].dead = true;
        ComponentRefBase owner = invokes_[i].owner;
        std::string op = invokes_[i].op;
        if (auto* s = dynamic_cast<Script*>(owner.getBase())) s->callOperation(op);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

// ---- destruction -------------------------------------------------------------

void World::destroy(ObjectRef target) {
    GameObject* o = target.get();
    if (!o) {
        if (!target.label().warned) detail::warnEmpty(target.label().name, target.label().index, "destroy of an empty reference");
        return;
    }
    if (o->pendingDestroy_) return;
    o->pendingDestroy_ = true;
    destroyObjects_.push_back(o->id());
}

void World::destroy(const ComponentRefBase& target) {
    if (!target.getBase()) {
        if (!target.label().warned) detail::warnEmpty(target.label().name, target.label().index, "destroy of an empty reference");
        return;
    }
    destroyComponents_.push_back(target);
}

void World::destroyNow(GameObject& root) {
    std::vector<ObjectId> order;
    preOrder(root, [&](GameObject& o) { order.push_back(o.id()); });
    for (ObjectId id : order) {
        GameObject* o = resolve(id);
        if (!o) continue;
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
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = resolve(*it);
        if (!o) continue;
        physics_->objectRemoved(*o);
        for (auto& c : o->components_) {
            physics_->componentRemoved(*c);
            if (auto* s = dynamic_cast<Script*>(c.get())) std::replace(scripts_.begin(), scripts_.end(), s, static_cast<Script*>(nullptr));
        }
        Slot& slot = slots_[it->index];
        std::unique_ptr<GameObject> dying = std::move(slot.obj);
        slot.serial = 0;
        free_.push_back(it->index);
        --liveCount_;
        dying.reset();
    }
}

void World::destroyQueued() {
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
                std::replace(scripts_.begin(), scripts_.end(), s, static_cast<Script*>(nullptr));
            }
            physics_->componentRemoved(*c);
            std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (ObjectId id : objs)
            if (GameObject* o = resolve(id)) destroyNow(*o);
    }
    std::erase(scripts_, nullptr);
}

void World::clearScene() {
    physics_->clear();  // first, so tearing the scene down reports no contacts
    for (ObjectId id : std::vector<ObjectId>(rootOrder_))
        if (GameObject* o = resolve(id)) destroyNow(*o);
    for (auto& e : routines_) e.dead = true;
    invokes_.clear();
    sweepRoutines();
    destroyObjects_.clear();
    destroyComponents_.clear();
    std::erase(scripts_, nullptr);
    rootOrder_.clear();
    resources_.clear();
    physics_->clear();
}

// ---- contacts ------------------------------------------------------------------

template <class Fn>
void World::sendContact(const char* kind, ObjectRef self, ObjectRef other, Fn fn) {
    GameObject* o = self.get();
    if (!o || !o->activeInHierarchy()) return;
    if (contactObserver_) contactObserver_(kind, self, other);
    for (Script* s : scriptsOf(*o)) {
        Ref<Script> live(s);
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
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void World::addEndOfFrameHook(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }

void World::step(double realDelta) {
    gCurrent = this;
    inFrame_ = true;

    double real = std::isfinite(realDelta) ? std::clamp(realDelta, 0.0, kMaxDelta) : 0.0;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(real);
    time_.deltaTime = static_cast<float>(real * time_.timeScale);
    time_.unscaledTime += real;
    time_.time += real * time_.timeScale;
    time_.fixedDeltaTime = static_cast<float>(kFixedStep * time_.timeScale);

    std::vector<std::function<void()>> posted;
    {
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
    while (fixedAccumulator_ + 1e-9 >= kFixedStep && steps < 20) {
        forEachScript([](Script& s) { s.fixedUpdate(); }, 1);
        physics_->step(*this, static_cast<float>(kFixedStep));
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    if (steps == 20) fixedAccumulator_ = 0;
    // 4. update
    forEachScript([](Script& s) { s.update(); }, 0);
    // 5. delayed calls, then routines
    scenes_.advanceBackground();
    runInvokes();
    resumeRoutines(0);
    // 6. late update
    forEachScript([](Script& s) { s.lateUpdate(); }, 2);
    // 7. end of frame
    resumeRoutines(1);
    destroyQueued();
    for (auto& hook : endOfFrameHooks_) hook();
    detail::releaseStandIns();

    inFrame_ = false;
}

} // namespace cw
