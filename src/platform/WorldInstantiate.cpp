// Copying a template or object tree, with its internal references remapped.
#include "platform/World.h"

#include <functional>
#include <map>

#include "platform/Reflection.h"
#include "platform/Script.h"

namespace cw {

namespace {
// Filled by instantiate while it copies and applied only after every copy exists, so a reference
// to an object copied later still finds its entry. A reference whose serial has no entry, such as
// one to an object outside the source tree, stays as it is.
struct Remap {
    std::map<uint64_t, ObjectId> objects;                      // source serial -> copy
    std::map<uint64_t, std::pair<ObjectId, uint64_t>> comps;  // source component serial -> copy

    void remapObject(ObjectRef& r) const {
        auto it = objects.find(r.id().serial);
        if (it == objects.end()) return;
        // The label is saved first because the assignment replaces the whole reference, label
        // included.
        RefLabel keep = r.label();
        r = ObjectRef(it->second);
        r.labelled(keep);
    }

    // Walks a field by its type description, recursing through arrays and records until it reaches
    // references, which it rewrites in place. Kinds that hold no reference fall to the default and
    // keep their copied value.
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
                for (Value& v : b->args)
                    if (auto* arg = std::get_if<ObjectRef>(&v)) remapObject(*arg);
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
    // Lists parents before their children, so an item's parent index is smaller than its own and
    // the parent's copy already exists when the child is built. A root with one child and one
    // grandchild gives parents -1, 0, 1.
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
            // A component reference needs both the owning object's id and the component's serial,
            // so both are stored under the source serial.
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
    // Inside an outer build the depth is still above 0 here, so activation is left to that build.
    // Otherwise the tree is activated only now, with its references already pointing at the
    // copies.
    if (buildDepth_ == 0) activateTree(root);
    return root.ref();
}

} // namespace cw
