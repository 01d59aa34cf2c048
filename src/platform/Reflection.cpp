#include "platform/Reflection.h"

#include <charconv>
#include <cstdio>
#include <set>

#include "platform/GameObject.h"
#include "platform/Script.h"
#include "platform/World.h"

namespace cw {

// Built on the first call, so a registration that runs during static initialization finds it ready
// whatever the order of the source files.
Registry& Registry::get() {
    static Registry r;
    return r;
}

ClassInfo& Registry::add(std::string name, std::type_index type) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    // Taken before info is moved away. The ClassInfo stays at its heap address, so this reference
    // and the pointer in byType_ remain good when the unique_ptr changes hands.
    ClassInfo& ref = *info;
    byType_[type] = &ref;
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        // Components made from the earlier class still point at its description.
        if (it->second->type != type)
            std::fprintf(stderr, "warning: two classes registered as \"%s\"; the later one is used by name\n", name.c_str());
        // Keeps the earlier description alive. If its type differs, byType_ still points at it
        // too, and labels set by labelFields() point into its fields.
        shadowed_.push_back(std::move(it->second));
        it->second = std::move(info);
    } else {
        byName_.emplace(std::move(name), std::move(info));
    }
    return ref;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Lists what each name currently stands for; shadowed classes are left out.
std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : byName_) out.push_back(c.get());
    return out;
}

// The first match wins, so for an overloaded operation the lookup by name alone gives the overload
// listed first.
template <class V>
static auto findByName(const V& list, std::string_view n) -> decltype(&list.front()) {
    for (auto& x : list)
        if (x.name == n) return &x;
    return nullptr;
}

const FieldInfo* RecordInfo::field(std::string_view n) const { return findByName(fields, n); }
const FieldInfo* ClassInfo::field(std::string_view n) const { return findByName(fields, n); }
const OpInfo* ClassInfo::op(std::string_view n) const { return findByName(ops, n); }
const RoutineInfo* ClassInfo::routine(std::string_view n) const { return findByName(routines, n); }
const StaticInfo* ClassInfo::staticField(std::string_view n) const { return findByName(statics, n); }

// Takes the first entry whose name, argument count and kinds all fit, in list order, not the
// closest one: with f(float) listed before f(int), a call with an int picks f(float).
template <class V>
static auto findOverload(const V& list, std::string_view n, const Args& args) -> decltype(&list.front()) {
    decltype(&list.front()) only = nullptr;
    int named = 0;
    for (auto& x : list) {
        if (x.name != n) continue;
        ++named;
        only = &x;
        if (x.args.size() != args.size()) continue;
        bool fits = true;
        for (size_t i = 0; i < args.size(); ++i) fits = fits && argAccepts(x.args[i], args[i]);
        if (fits) return &x;
    }
    // One operation of that name: a shorter list reads the rest as defaults, as a
    // delayed call of an operation with an argument always did.
    if (named == 1 && args.size() < only->args.size()) {
        // Only the arguments given are checked. For a lone f(int, string), the list {5} is
        // accepted and {"a"} is not. With two overloads of the name a short list would be
        // ambiguous, so it finds nothing.
        for (size_t i = 0; i < args.size(); ++i)
            if (!argAccepts(only->args[i], args[i])) return nullptr;
        return only;
    }
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n, const Args& args) const { return findOverload(ops, n, args); }
const RoutineInfo* ClassInfo::routine(std::string_view n, const Args& args) const {
    return findOverload(routines, n, args);
}

// Joins all overloads of a name, as in "f(int) or f(float, string)"; an unknown name gives an
// empty text.
std::string ClassInfo::opSignatures(std::string_view n) const {
    std::string out;
    for (auto& o : ops) {
        if (o.name != n) continue;
        if (!out.empty()) out += " or ";
        out += o.name + argListName(o.args);
    }
    return out;
}

std::string argListName(const std::vector<ArgKind>& kinds) {
    std::string out = "(";
    for (size_t i = 0; i < kinds.size(); ++i) out += (i ? ", " : "") + std::string(argKindName(kinds[i]));
    return out + ")";
}

// An empty value means no argument rather than one empty argument, so it can match an operation
// that takes none.
Args argsOf(const Value& one) {
    if (std::holds_alternative<std::monostate>(one)) return {};
    return {one};
}

// An int is accepted where a float is wanted, but not the reverse. An empty value passes as an
// object, standing for an empty reference.
bool argAccepts(ArgKind kind, const Value& v) {
    switch (kind) {
        case ArgKind::None: return false;
        case ArgKind::Int: return std::holds_alternative<int>(v);
        case ArgKind::Float: return std::holds_alternative<float>(v) || std::holds_alternative<int>(v);
        case ArgKind::String: return std::holds_alternative<std::string>(v);
        case ArgKind::Object: return std::holds_alternative<ObjectRef>(v) || std::holds_alternative<std::monostate>(v);
    }
    return false;
}

// RefLabel holds a bare pointer, so the text must outlive every handle that carries it. Labels are
// never erased here, and equal texts share one entry.
const char* internLabel(const std::string& text) {
    static std::set<std::string, std::less<>> labels;  // nodes never move: pointers stay valid
    return labels.insert(text).first->c_str();
}

// addr must point at a value of exactly the type t describes, as the casts are unchecked. Names
// grow on the way down: an array of records labelled "Route.stops" gives its first record's field
// "target" the label "Route.stops[0].target".
void labelValue(const TypeDesc& t, void* addr, const char* label) {
    switch (t.kind) {
        case Kind::Object: static_cast<ObjectRef*>(addr)->labelled(RefLabel{label, -1, false}); break;
        case Kind::Component: static_cast<ComponentRefBase*>(addr)->setLabel(RefLabel{label, -1, false}); break;
        case Kind::Array:
            t.arraySetLabel(addr, label);
            // References and arrays inside records and nested arrays are named by position.
            if (t.element->kind == Kind::Record || t.element->kind == Kind::Array)
                for (int i = 0, n = t.arraySize(addr); i < n; ++i)
                    labelValue(*t.element, t.arrayAt(addr, i), internLabel(std::string(label) + "[" + std::to_string(i) + "]"));
            break;
        case Kind::Record:
            for (const FieldInfo& f : t.record->fields)
                labelValue(*f.type, f.address(addr), internLabel(std::string(label) + "." + f.name));
            break;
        default: break;
    }
}

// Sets only the warned flag and keeps the name and index, so operator-> on an empty handle skips
// its warning. Array elements are visited one by one, whatever their kind.
void quietValue(const TypeDesc& t, void* addr) {
    switch (t.kind) {
        case Kind::Object: {
            auto* r = static_cast<ObjectRef*>(addr);
            RefLabel l = r->label();
            l.warned = true;
            r->labelled(l);
            break;
        }
        case Kind::Component: {
            auto* r = static_cast<ComponentRefBase*>(addr);
            RefLabel l = r->label();
            l.warned = true;
            r->setLabel(l);
            break;
        }
        case Kind::Array:
            t.arraySilence(addr);
            for (int i = 0, n = t.arraySize(addr); i < n; ++i) quietValue(*t.element, t.arrayAt(addr, i));
            break;
        case Kind::Record:
            for (const FieldInfo& f : t.record->fields) quietValue(*f.type, f.address(addr));
            break;
        default: break;
    }
}

void detail::quietFields(Component& c) {
    for (const FieldInfo& f : c.classInfo().fields) quietValue(*f.type, f.address(&c));
}

// The handles keep the pointer to each label's characters, so the field list must not change once
// components have been labelled.
void ClassInfo::labelFields(Component& c) const {
    for (const FieldInfo& f : fields) labelValue(*f.type, f.address(&c), f.label.c_str());
}

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    return "?";
}

// One shared descriptor per plain type; the array and record members stay empty because there is
// nothing inside to walk. The initializers go by position, so they must follow the member order of
// TypeDesc.
#define CW_SIMPLE_TYPE(T, K, N)                          \
    const TypeDesc& TypeOf<T>::get() {                   \
        static const TypeDesc d{K, N, {}, {}, nullptr, nullptr, {}, {}, {}, {}, {}}; \
        return d;                                        \
    }
CW_SIMPLE_TYPE(int, Kind::Int, "int")
CW_SIMPLE_TYPE(float, Kind::Float, "float")
CW_SIMPLE_TYPE(bool, Kind::Bool, "bool")
CW_SIMPLE_TYPE(std::string, Kind::String, "string")
CW_SIMPLE_TYPE(Vec3, Kind::Vec3, "vector")
CW_SIMPLE_TYPE(ObjectRef, Kind::Object, "object reference")
CW_SIMPLE_TYPE(AudioClip, Kind::Clip, "audio clip")
CW_SIMPLE_TYPE(Sprite, Kind::Sprite, "picture")
CW_SIMPLE_TYPE(Material, Kind::Material, "material")
CW_SIMPLE_TYPE(Binding, Kind::Binding, "binding")
#undef CW_SIMPLE_TYPE

void Binding::invoke() const {
    GameObject* o = target.get();
    World* w = World::current();
    if (!o) {
        if (w) w->warn("warning: button binding to \"" + call + "\": target is empty; skipped");
        return;
    }
    // The first script with the wanted type name takes the call; a second one of that name on the
    // object is not reached.
    for (auto& c : o->components()) {
        auto* s = dynamic_cast<Script*>(c.get());
        if (s && s->typeName() == script) {
            s->callOperation(call, args);
            return;
        }
    }
    if (w) w->warn("warning: button binding: no " + script + " on " + o->path() + "; skipped");
}

std::string valueToText(const TypeDesc& type, const void* a) {
    switch (type.kind) {
        case Kind::Int: return std::to_string(*static_cast<const int*>(a));
        case Kind::Float: {
            char buf[32];
            // %g keeps six significant digits, so 1234567 prints as 1.23457e+06 and does not read
            // back exactly.
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(*static_cast<const float*>(a)));
            return buf;
        }
        case Kind::Bool: return *static_cast<const bool*>(a) ? "true" : "false";
        case Kind::String: return *static_cast<const std::string*>(a);
        case Kind::Object: {
            GameObject* o = static_cast<const ObjectRef*>(a)->get();
            return o ? o->path() : "empty";
        }
        case Kind::Component: {
            Component* c = static_cast<const ComponentRefBase*>(a)->getBase();
            return c ? c->gameObject().path() : "empty";
        }
        default: return "<" + type.name + ">";
    }
}

bool valueFromText(const TypeDesc& type, void* a, const std::string& text) {
    // Succeeds only if the number uses up the whole text: "12" passes, while "12px", " 12" and a
    // value too large for int fail.
    auto parseInt = [&](int& out) {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    };
    switch (type.kind) {
        case Kind::Int: return parseInt(*static_cast<int*>(a));
        case Kind::Float: {
            char* end = nullptr;
            float v = std::strtof(text.c_str(), &end);
            // On empty text strtof stops where it started, which is also the end, so without the
            // first test it would count as 0.
            if (text.empty() || end != text.c_str() + text.size()) return false;
            *static_cast<float*>(a) = v;
            return true;
        }
        case Kind::Bool:
            if (text == "true" || text == "1") { *static_cast<bool*>(a) = true; return true; }
            if (text == "false" || text == "0") { *static_cast<bool*>(a) = false; return true; }
            return false;
        case Kind::String: *static_cast<std::string*>(a) = text; return true;
        // Vectors, references, arrays and the other kinds cannot be set from text.
        default: return false;
    }
}

} // namespace cw
