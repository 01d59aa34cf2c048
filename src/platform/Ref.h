#pragma once
// Weak handles to scene objects and components. A handle reads empty once its
// target is destroyed (or its scene is gone). Acting through an empty handle
// skips the step: the call lands on a throw-away stand-in and one warning line
// names the field that was empty.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace cw {

class GameObject;
class Component;

// Index plus a serial that is unique for the life of the process, so a stale
// handle never aliases a newer object, even across worlds.
struct ObjectId {
    uint32_t index = 0;
    uint64_t serial = 0;
    bool operator==(const ObjectId&) const = default;
    bool valid() const { return serial != 0; }
};

namespace detail {
GameObject* resolveObject(ObjectId id);
Component* resolveComponent(ObjectId id, uint64_t componentSerial);
GameObject& objectStandIn();
void warnEmpty(const char* label, int index, const char* what);
// Always names the index, negative ones too.
void warnIndex(const char* label, int index);
// Marks every reference and array field of a stand-in as already reported,
// so acting on the stand-in adds no second warning for the same step.
void quietFields(Component& c);
// Stand-ins live until the end of the frame: a call running on one may itself
// use more empty handles of the same type without losing its `this`.
void keepStandIn(std::shared_ptr<void> standIn);
void releaseStandIns();
} // namespace detail

// Where a handle came from, for the warning line: "Class.field" and an index.
struct RefLabel {
    const char* name = nullptr;
    int index = -1;
    bool warned = false;  // the step was already reported (index out of range)
};

class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(ObjectId id) : id_(id) {}
    ObjectRef(const GameObject* obj);  // NOLINT: implicit from a live object
    ObjectRef(const ObjectRef&) = default;
    // A field keeps its own name when a script assigns it, so later warnings still name it.
    ObjectRef& operator=(const ObjectRef& o) {
        id_ = o.id_;
        if (!label_.name) label_ = o.label_;
        return *this;
    }

    GameObject* get() const { return detail::resolveObject(id_); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    // Never null: an empty handle gives the stand-in and logs one warning.
    GameObject* operator->() const;
    GameObject& operator*() const { return *operator->(); }

    ObjectId id() const { return id_; }
    const RefLabel& label() const { return label_; }
    ObjectRef& labelled(RefLabel l) { label_ = l; return *this; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

private:
    ObjectId id_;
    RefLabel label_;
};

namespace detail {
// An empty handle that is already reported (what a stand-in hands out).
ObjectRef quietRef();
} // namespace detail

class ComponentRefBase {
public:
    ComponentRefBase() = default;
    ComponentRefBase(ObjectId obj, uint64_t serial) : obj_(obj), serial_(serial) {}
    ComponentRefBase(const ComponentRefBase&) = default;
    ComponentRefBase& operator=(const ComponentRefBase& o) {
        obj_ = o.obj_;
        serial_ = o.serial_;
        if (!label_.name) label_ = o.label_;
        return *this;
    }
    Component* getBase() const { return detail::resolveComponent(obj_, serial_); }
    ObjectId objectId() const { return obj_; }
    uint64_t serial() const { return serial_; }
    const RefLabel& label() const { return label_; }
    void setLabel(RefLabel l) { label_ = l; }
    void reset() { obj_ = {}; serial_ = 0; }
    // Points the handle elsewhere, keeping its label.
    void assign(ObjectId obj, uint64_t serial) { obj_ = obj; serial_ = serial; }
    bool operator==(const ComponentRefBase& o) const { return obj_ == o.obj_ && serial_ == o.serial_; }

protected:
    ObjectId obj_;
    uint64_t serial_ = 0;
    RefLabel label_;
};

template <class T>
class Ref : public ComponentRefBase {
public:
    using Target = T;
    Ref() = default;
    Ref(const T* c);  // NOLINT: implicit from a live component
    Ref(ObjectId obj, uint64_t serial) : ComponentRefBase(obj, serial) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : ComponentRefBase(o.objectId(), o.serial()) { setLabel(o.label()); }  // NOLINT

    T* get() const { return dynamic_cast<T*>(getBase()); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    T* operator->() const {
        if (T* t = get()) return t;
        if (!label_.warned) detail::warnEmpty(label_.name, label_.index, "empty reference");
        return standIn();
    }
    T& operator*() const { return *operator->(); }
    Ref& labelled(RefLabel l) { setLabel(l); return *this; }

    // A fresh default object each time, so nothing written to it is read back.
    static T* standIn() {
        auto fresh = std::make_shared<T>();
        T* raw = fresh.get();
        detail::quietFields(*raw);
        detail::keepStandIn(std::move(fresh));
        return raw;
    }
};

template <class T>
Ref<T>::Ref(const T* c) {
    if (c) {
        obj_ = c->ownerId();
        serial_ = c->serial();
    }
}

} // namespace cw
