#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Reflection.h"
#include "platform/World.h"

namespace cw {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

// Handles the parented case for activeInHierarchy(). One inactive or template ancestor is enough
// to make the object inactive; a parent id that no longer resolves ends the walk as if the object
// were a root.
bool GameObject::activeThroughParents() const {
    if (template_ || world_ == nullptr) return false;
    for (const GameObject* o = this; o; o = detail::resolveObject(o->parent_))
        if (!o->active_ || o->template_) return false;
    return true;
}

// Begins at the parent because placedSince() has already compared the object's own stamp.
bool GameObject::parentPlacedSince(uint64_t clock) const {
    for (const GameObject* o = detail::resolveObject(parent_); o; o = detail::resolveObject(o->parent_))
        if (o->placedAt_ > clock) return true;
    return false;
}

void GameObject::setActive(bool on) {
    if (isStandIn() || active_ == on) return;
    // The flag and the stamp are set before the World is told, so its handler already sees the new
    // state.
    active_ = on;
    moved();
    world_->onActiveChanged(*this);
}

// Recurses through transformPoint() up to the root. Nothing is cached, so a moved parent shows at
// once, at a cost that grows with depth.
Vec3 GameObject::position() const {
    if (GameObject* p = detail::resolveObject(parent_)) return p->transformPoint(localPosition_);
    return localPosition_;
}

// Scales, then rotates, then shifts. An unrotated root at (10, 0, 0) with scale 2 maps (1, 0, 0)
// to (12, 0, 0).
Vec3 GameObject::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(localScale_, local);
}

// Undoes transformPoint() in reverse order: with the same root, (12, 0, 0) loses the position to
// give (2, 0, 0), then the scale to give (1, 0, 0).
Vec3 GameObject::inverseTransformPoint(Vec3 worldPoint) const {
    Vec3 d = rotation().inverse() * (worldPoint - position());
    // An axis scaled to about zero cannot be inverted; dividing by 1 keeps infinities and NaN out
    // of the stored position.
    auto safe = [](float v) { return std::fabs(v) < 1e-8f ? 1.0f : v; };
    return {d.x / safe(localScale_.x), d.y / safe(localScale_.y), d.z / safe(localScale_.z)};
}

void GameObject::setPosition(Vec3 p) {
    if (isStandIn()) return;
    if (GameObject* parent = detail::resolveObject(parent_)) localPosition_ = parent->inverseTransformPoint(p);
    else localPosition_ = p;
    moved();
}

Quat GameObject::rotation() const {
    if (GameObject* p = detail::resolveObject(parent_)) return p->rotation() * localRotation_;
    return localRotation_;
}

void GameObject::setRotation(Quat q) {
    if (isStandIn()) return;
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated turns.
    if (GameObject* p = detail::resolveObject(parent_)) localRotation_ = (p->rotation().inverse() * q).normalized();
    else localRotation_ = q.normalized();
    moved();
}

void GameObject::setParent(ObjectRef parentRef, bool keepWorldPosition) {
    if (isStandIn()) return;
    GameObject* newParent = parentRef.get();
    // Starts at the new parent itself, so making an object its own parent is caught too.
    for (GameObject* p = newParent; p; p = detail::resolveObject(p->parent_))
        if (p == this) {  // would make a cycle
            world_->warn(name_ + ": setParent would make an object its own ancestor; skipped");
            return;
        }
    // Activity, position and rotation depend on parent_, so they must be read before the links
    // change.
    bool wasActive = activeInHierarchy();
    Vec3 wp = position();
    Quat wr = rotation();
    ObjectId oldParent = parent_;
    if (GameObject* old = detail::resolveObject(parent_)) std::erase(old->children_, id_);
    // An empty reference makes the object a root.
    parent_ = newParent ? newParent->id_ : ObjectId{};
    moved();
    // Added at the end, so the object becomes the last sibling even when it is given the parent it
    // already had.
    if (newParent) newParent->children_.push_back(id_);
    // The World is told once both sides are linked, but before the old world position is restored
    // below.
    world_->onParentChanged(*this, oldParent);
    if (keepWorldPosition) {
        setPosition(wp);
        setRotation(wr);
    }
    // Reported only when the effective state flipped, for example on moving an active object under
    // an inactive parent.
    if (wasActive != activeInHierarchy()) world_->onActiveChanged(*this);
}

ObjectRef GameObject::child(int index) const {
    if (index >= 0 && index < childCount()) return ObjectRef(children_[static_cast<size_t>(index)]);
    if (!isStandIn()) detail::warnIndex((name_ + ".child").c_str(), index);
    return detail::quietRef();
}

// Follows one name per level and takes the first child that matches, without going back to try a
// later child of the same name. For "Arm/Hand" it steps to Arm, then looks for Hand among its
// children.
ObjectRef GameObject::find(const std::string& path) const {
    if (isStandIn()) return detail::quietRef();
    const GameObject* cur = this;
    size_t start = 0;
    // start may equal the size: after "Arm/" an empty last name is still looked up, so a trailing
    // slash normally finds nothing.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (ObjectId cid : cur->children_) {
            GameObject* c = detail::resolveObject(cid);
            if (c && c->name_ == part) { next = c; break; }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur && cur != this ? ObjectRef(cur->id_) : ObjectRef{};
}

int GameObject::siblingIndex() const {
    if (GameObject* p = detail::resolveObject(parent_)) {
        for (size_t i = 0; i < p->children_.size(); ++i)
            if (p->children_[i] == id_) return static_cast<int>(i);
    }
    return 0;
}

// Built from the object upwards by prepending, so the root comes first, as in /Body/Arm/Hand.
std::string GameObject::path() const {
    std::string out = "/" + name_;
    for (GameObject* p = detail::resolveObject(parent_); p; p = detail::resolveObject(p->parent_))
        out = "/" + p->name_ + out;
    return out;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    // Taken before the pointer is moved away; c is null afterwards.
    Component& ref = *c;
    if (isStandIn()) {  // keep it alive but out of any world
        // The caller gets a plain reference, so the component has to outlive the call; the static
        // list holds it until the program ends.
        static std::vector<std::unique_ptr<Component>> orphans;
        orphans.push_back(std::move(c));
        return ref;
    }
    // The owner is set before the World hears of the component, so the handler can reach the
    // object through it.
    c->owner_ = this;
    components_.push_back(std::move(c));
    if (world_) world_->onComponentAdded(*this, ref);
    return ref;
}

Component* GameObject::componentBySerial(uint64_t serial) const {
    // Serials are handed out as components are added, so the list is in serial order and
    // a handle resolves in log time even on an object with thousands of components.
    auto it = std::lower_bound(components_.begin(), components_.end(), serial,
                               [](const std::unique_ptr<Component>& c, uint64_t s) { return c->serial_ < s; });
    // lower_bound gives the first serial that is not smaller, which may be a different component,
    // hence the equality test.
    if (it != components_.end() && (*it)->serial_ == serial) return it->get();
    for (auto& c : components_)  // a handle to a removed component; order is not relied on
        if (c->serial_ == serial) return c.get();
    return nullptr;
}

// ---- ObjectRef / Component glue ----------------------------------------

ObjectRef::ObjectRef(const GameObject* obj) {
    if (obj) id_ = obj->id();
}

GameObject* ObjectRef::operator->() const {
    if (GameObject* o = get()) return o;
    if (!label_.warned) detail::warnEmpty(label_.name, label_.index, "empty reference");
    return &detail::objectStandIn();
}

ObjectRef Component::object() const { return owner_ ? owner_->ref() : detail::quietRef(); }
ObjectId Component::ownerId() const { return owner_ ? owner_->id() : ObjectId{}; }
const std::string& Component::typeName() const { return classInfo().name; }
const ClassInfo& Component::classInfo() const {
    if (info_) return *info_;
    const ClassInfo& info = classInfoOf(typeid(*this));
    // The fallback is not cached, so a class registered after this call is still found the next
    // time.
    if (!info.name.empty() && info.name != "<unregistered>") info_ = &info;
    return info;
}
// Gives null when the class info has no clone function, so callers must check.
std::unique_ptr<Component> Component::clone() const {
    const ClassInfo& info = classInfo();
    return info.clone ? info.clone(*this) : nullptr;
}

const ClassInfo& classInfoOf(const std::type_info& type) {
    if (const ClassInfo* c = Registry::get().find(std::type_index(type))) return *c;
    static const ClassInfo unknown = [] {
        ClassInfo c;
        c.name = "<unregistered>";
        return c;
    }();
    return unknown;
}

namespace detail {

// Looks in the current World, not in the one an object belongs to; with no current World, ids
// resolve to null.
GameObject* resolveObject(ObjectId id) {
    World* w = World::current();
    return (w && id.valid()) ? w->resolve(id) : nullptr;
}

Component* resolveComponent(ObjectId id, uint64_t serial) {
    GameObject* o = resolveObject(id);
    return o ? o->componentBySerial(serial) : nullptr;
}

GameObject& objectStandIn() {
    // Detached from any world: every change to it is ignored.
    static GameObject standIn(nullptr, "<empty>");
    return standIn;
}

namespace {
std::vector<std::shared_ptr<void>>& keptStandIns() {
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
}
} // namespace

void keepStandIn(std::shared_ptr<void> standIn) { keptStandIns().push_back(std::move(standIn)); }

void releaseStandIns() {
    // Swapped out first, so the list is never added to while it is being emptied.
    std::vector<std::shared_ptr<void>> dying;
    dying.swap(keptStandIns());
}

ObjectRef quietRef() {
    ObjectRef r;
    // The label is already marked as warned, so using this reference adds no second message to a
    // problem reported before.
    r.labelled(RefLabel{nullptr, -1, true});
    return r;
}

void warnIndex(const char* label, int index) {
    std::string line = "warning: ";
    line += label ? label : "<unnamed array>";
    // Appended piece by piece: GCC 12 misreads `"[" + to_string(i)` as an overlapping copy.
    line += '[';
    line += std::to_string(index);
    line += "]: index out of range; step skipped";
    if (World* w = World::current()) w->log().warn(line);
}

// A negative index means there is none to print. Label doors, index 2 and "empty reference" give:
// warning: doors[2]: empty reference; step skipped.
void warnEmpty(const char* label, int index, const char* what) {
    std::string line = "warning: ";
    line += label ? label : "<unnamed reference>";
    if (index >= 0) {
        line += '[';
        line += std::to_string(index);
        line += ']';
    }
    line += ": ";
    line += what;
    line += "; step skipped";
    if (World* w = World::current()) w->log().warn(line);
}

} // namespace detail
} // namespace cw
