#pragma once
// A scene object: name, tag, active flag, transform and components.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace cw {

class World;

// How the window build draws an object. Content sets it; scripts ignore it.
struct Looks {
    std::string shape;          // "box", "sphere", "cylinder", "plane", "capsule" or empty
    Vec3 size{1, 1, 1};
    std::string color;          // "#rrggbb" or "#rrggbbaa"
    bool hasRect = false;       // UI: rectangle in reference pixels (1280 x 720)
    float rect[4] = {0, 0, 0, 0};
    float textSize = 0;
    std::string textColor;
};

class GameObject {
public:
    GameObject(World* world, std::string name);
    ~GameObject();
    // Components hold a raw pointer to their owner, so an object has to stay at one address;
    // deleting the copy operations rules out moves as well.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectId id() const { return id_; }
    ObjectRef ref() const { return ObjectRef(id_); }
    World* world() const { return world_; }
    bool isStandIn() const { return world_ == nullptr; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { if (!isStandIn()) name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { if (!isStandIn()) tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    // This object or one above it carries the tag.
    bool underTag(const std::string& t) const {
        for (const GameObject* o = this; o; o = o->parent().get())
            if (o->tag_ == t) return true;
        return false;
    }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const {
        // A root is answered from its own flags without a walk or a lookup.
        if (!parent_.valid()) return active_ && !template_ && world_ != nullptr;  // every frame, per script
        return activeThroughParents();
    }
    void setActive(bool on);

    // Transform: local values, and world values computed through the parents.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (isStandIn()) return;
        localPosition_ = p;
        moved();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        if (isStandIn()) return;
        localRotation_ = q.normalized();
        moved();
    }
    // Derived from the stored quaternion, so angles may read back as a different triple for the
    // same rotation.
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (isStandIn()) return;
        localScale_ = s;
        moved();
    }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Moves along world axes, since the offset is added to the world position.
    void translate(Vec3 delta) { setPosition(position() + delta); }
    // The turn is multiplied on the right, so it is about the object's own axes, not those of the
    // parent.
    void rotate(Vec3 eulerDelta) { setLocalRotation(localRotation_ * Quat::euler(eulerDelta)); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 worldPoint) const;

    ObjectRef parent() const { return isStandIn() ? detail::quietRef() : ObjectRef(parent_); }
    // With keepWorldPosition the local position and rotation are recomputed to hold the world
    // pose; without it they stay as they are and the object jumps along with its new parent. The
    // local scale is kept either way.
    void setParent(ObjectRef parent, bool keepWorldPosition = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Out of range: an empty handle and one warning.
    ObjectRef child(int index) const;
    // In sibling order. An id may no longer resolve, so check the lookup before use.
    const std::vector<ObjectId>& children() const { return children_; }
    // Finds a descendant by a "/"-separated path of names.
    ObjectRef find(const std::string& path) const;
    int siblingIndex() const;
    std::string path() const;

    // Components.
    template <class T> Ref<T> getComponent() const;
    template <class T> std::vector<Ref<T>> getComponents() const;
    template <class T> Ref<T> getComponentInChildren(bool includeInactive = false) const;
    template <class T> Ref<T> getComponentInParent() const;
    template <class T, class... A> T& addComponent(A&&... args);
    Component& addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentBySerial(uint64_t serial) const;

    Looks& looks() { return looks_; }
    const Looks& looks() const { return looks_; }

    bool isTemplate() const { return template_; }
    bool pendingDestroy() const { return pendingDestroy_; }

    // Whether this object or one above it was moved, scaled, switched on or off or
    // given another parent after `clock` (a value of placementClock()).
    bool placedSince(uint64_t clock) const {
        // Strictly greater: if the clock reads 41 and the parent then moves, its stamp is 42, so
        // placedSince(41) is true and placedSince(42) is false. Save placementClock() after
        // handling a change to be told only of later ones.
        if (placedAt_ > clock) return true;
        return parent_.valid() && parentPlacedSince(clock);
    }
    static uint64_t placementClock() { return placementClock_; }

private:
    // id_, template_ and pendingDestroy_ have no setter here; World writes them through this
    // friendship.
    friend class World;
    bool activeThroughParents() const;
    bool parentPlacedSince(uint64_t clock) const;
    // Increments first, so stamps start at 1 and 0 means the object has not been changed yet.
    void moved() { placedAt_ = ++placementClock_; }
    // One counter for all objects, so stamps of different objects can be compared.
    static inline uint64_t placementClock_ = 0;
    // What a frame reads of every ticking object first, together.
    World* world_;
    bool active_ = true;
    bool template_ = false;
    bool pendingDestroy_ = false;
    // Not valid for a root.
    ObjectId parent_;
    uint64_t placedAt_ = 0;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<ObjectId> children_;
    // Kept in the order of adding, which is the order of serials that componentBySerial() searches
    // by.
    std::vector<std::unique_ptr<Component>> components_;
    Looks looks_;
};

inline GameObject& Component::gameObject() const { return owner_ ? *owner_ : detail::objectStandIn(); }
inline bool Component::isActiveAndEnabled() const { return attached() && enabled() && gameObject().activeInHierarchy(); }

namespace detail {
template <class T>
Ref<T> quietComponentRef() {
    // The component counterpart of quietRef(): an empty handle whose label already counts as
    // warned.
    Ref<T> quiet;
    quiet.labelled(RefLabel{nullptr, -1, true});
    return quiet;
}
} // namespace detail

template <class T>
Ref<T> GameObject::getComponent() const {
    if (isStandIn()) return detail::quietComponentRef<T>();  // already reported when the empty handle was used
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return Ref<T>(t);
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::getComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.emplace_back(t);
    return out;
}

template <class T>
Ref<T> GameObject::getComponentInChildren(bool includeInactive) const {
    if (isStandIn()) return detail::quietComponentRef<T>();
    // An inactive object hides its whole branch unless includeInactive is set.
    if (!includeInactive && !activeInHierarchy()) return {};
    // The object itself comes first, then its children depth first, so a match deep under the
    // first child wins over the second child.
    if (auto r = getComponent<T>()) return r;
    for (ObjectId cid : children_) {
        if (GameObject* c = detail::resolveObject(cid))
            if (auto r = c->getComponentInChildren<T>(includeInactive)) return r;
    }
    return {};
}

template <class T>
Ref<T> GameObject::getComponentInParent() const {
    if (isStandIn()) return detail::quietComponentRef<T>();
    // Begins with the object itself and takes no account of whether the objects are active.
    for (const GameObject* o = this; o; o = detail::resolveObject(o->parent_))
        if (auto r = o->getComponent<T>()) return r;
    return {};
}

template <class T, class... A>
T& GameObject::addComponent(A&&... args) {
    // The cast is valid because the other overload returns the very object made here. This
    // GameObject owns it, so the reference must not outlive the component.
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
}

} // namespace cw
