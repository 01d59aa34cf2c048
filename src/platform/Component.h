#pragma once
// Base of everything attached to a scene object: built-in parts and scripts.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Ref.h"

namespace cw {

class GameObject;
class World;
struct ClassInfo;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    // The owning object; the stand-in object when this component is a stand-in.
    inline GameObject& gameObject() const;  // defined in GameObject.h
    ObjectRef object() const;
    ObjectId ownerId() const;
    uint64_t serial() const { return serial_; }
    bool attached() const { return owner_ != nullptr; }

    bool enabled() const { return enabled_; }
    // Enabled on an object that is active with all its parents.
    inline bool isActiveAndEnabled() const;  // defined in GameObject.h
    virtual void setEnabled(bool on) { enabled_ = on; }
    // The scene loader has set every field: parts that keep a value in range re-apply it.
    virtual void fieldsLoaded() {}

    // A copy with the same field values (through the class's registration).
    std::unique_ptr<Component> clone() const;
    // The registered description of the most-derived class.
    const ClassInfo& classInfo() const;
    const std::string& typeName() const;

protected:
    // Copies keep field values, never identity.
    Component(const Component& o) : enabled_(o.enabled_) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;  // not owning: the object owns its components
    mutable const ClassInfo* info_ = nullptr;  // looked up once: every frame ticks read it
    uint64_t serial_ = 0;
    bool enabled_ = true;
};

const ClassInfo& classInfoOf(const std::type_info& type);

// Built-in parts name their class here; kept for symmetry with scripts.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
};

} // namespace cw
