#pragma once
// Reflection: each component and script class describes its editor-set fields,
// its operations, its named timed sequences and its statics once, in a static
// `describe(ClassBuilder<T>&)`. The scene loader, button bindings, delayed
// calls, sequences by name and the scenario runner all read that description.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/Array.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace cw {

class Script;

// Named assets. Content names them; the window build maps names to media.
struct AudioClip {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AudioClip&) const = default;
};
struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};
struct Material {
    std::string name;
    bool operator==(const Material&) const = default;
};

// An argument of an operation or a sequence, and an argument list (zero, one or two).
using Value = std::variant<std::monostate, int, float, std::string, ObjectRef>;
using Args = std::vector<Value>;
enum class ArgKind { None, Int, Float, String, Object };
const char* argKindName(ArgKind k);
// "()", "(int)", "(object, float)": an argument list for messages.
std::string argListName(const std::vector<ArgKind>& kinds);
// No argument for an empty value, else the one value.
Args argsOf(const Value& one);
// Whether a value can be passed where `kind` is taken (an int passes as a float,
// an empty value as an empty object reference).
bool argAccepts(ArgKind kind, const Value& v);

// A button's binding: a script operation on a scene object, with its argument.
struct Binding {
    ObjectRef target;
    std::string script;
    std::string call;
    Args args;
    // Runs the operation on the first enabled script of that class (warning if none).
    void invoke() const;
};

enum class Kind { Int, Float, Bool, String, Vec3, Object, Component, Clip, Sprite, Material, Record, Array, Binding };

struct RecordInfo;

struct TypeDesc {
    Kind kind;
    std::string name;  // for messages: "int", "Ref<Text>", "Array<Levels>"
    // Component references: the target type's check.
    std::function<bool(const cw::Component*)> accepts;
    std::string componentName;
    const RecordInfo* record = nullptr;
    const TypeDesc* element = nullptr;
    // Arrays, type-erased.
    std::function<int(void*)> arraySize;
    std::function<void(void*, int)> arrayResize;
    std::function<void*(void*, int)> arrayAt;
    std::function<void(void*, const char*)> arraySetLabel;
    std::function<void(void*)> arraySilence;
};

struct FieldInfo {
    std::string name;
    std::string label;  // "Class.field", kept for warnings
    const TypeDesc* type;
    std::function<void*(void*)> address;
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* field(std::string_view n) const;
};

// Operations and sequences are found by name and argument list: one name may
// have overloads with different numbers of arguments.
struct OpInfo {
    std::string name;
    std::vector<ArgKind> args;
    std::function<void(Component&, const Args&)> call;
};

struct RoutineInfo {
    std::string name;
    std::vector<ArgKind> args;
    std::function<Routine(Component&, const Args&)> make;
};

struct StaticInfo {
    std::string name;
    const TypeDesc* type;
    void* address;
};

struct ClassInfo {
    std::string name;
    bool isScript = false;
    bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<RoutineInfo> routines;
    std::vector<StaticInfo> statics;

    const FieldInfo* field(std::string_view n) const;
    // The first of that name, whatever its arguments.
    const OpInfo* op(std::string_view n) const;
    const RoutineInfo* routine(std::string_view n) const;
    // The overload that takes `args`. A name with a single overload also takes a
    // shorter list, the missing arguments read as defaults (0, "", empty).
    const OpInfo* op(std::string_view n, const Args& args) const;
    const RoutineInfo* routine(std::string_view n, const Args& args) const;
    // Every overload's argument list, for messages: "SelectProfile() or SelectProfile(int)".
    std::string opSignatures(std::string_view n) const;
    const StaticInfo* staticField(std::string_view n) const;
    // Gives every reference and array field its "Class.field" label.
    void labelFields(Component& c) const;
};

// Names a reference, an array or a record's references for warning lines:
// "Class.field", "Class.field[2].sub". Labels are kept for the whole run.
void labelValue(const TypeDesc& type, void* address, const char* label);
// Marks a value's references as already reported (stand-ins).
const char* internLabel(const std::string& text);

class Registry {
public:
    static Registry& get();
    ClassInfo& add(std::string name, std::type_index type);
    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    std::vector<const ClassInfo*> all() const;

private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
    std::vector<std::unique_ptr<ClassInfo>> shadowed_;  // a name registered twice: the earlier stays valid
};

// ---- type descriptions -------------------------------------------------

template <class T> struct TypeOf;

template <> struct TypeOf<int> { static const TypeDesc& get(); };
template <> struct TypeOf<float> { static const TypeDesc& get(); };
template <> struct TypeOf<bool> { static const TypeDesc& get(); };
template <> struct TypeOf<std::string> { static const TypeDesc& get(); };
template <> struct TypeOf<Vec3> { static const TypeDesc& get(); };
template <> struct TypeOf<ObjectRef> { static const TypeDesc& get(); };
template <> struct TypeOf<AudioClip> { static const TypeDesc& get(); };
template <> struct TypeOf<Sprite> { static const TypeDesc& get(); };
template <> struct TypeOf<Material> { static const TypeDesc& get(); };
template <> struct TypeOf<Binding> { static const TypeDesc& get(); };

template <class T> struct TypeOf<Ref<T>> {
    static const TypeDesc& get() {
        static const TypeDesc d = [] {
            TypeDesc t{Kind::Component, "Ref<component>", {}, {}, nullptr, nullptr, {}, {}, {}, {}, {}};
            t.accepts = [](const cw::Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            return t;
        }();
        return d;
    }
};

template <class T> struct TypeOf<Array<T>> {
    static const TypeDesc& get() {
        static const TypeDesc d = [] {
            TypeDesc t{Kind::Array, "Array<" + TypeOf<T>::get().name + ">", {}, {}, nullptr, &TypeOf<T>::get(),
                       {}, {}, {}, {}, {}};
            t.arraySize = [](void* a) { return static_cast<Array<T>*>(a)->size(); };
            t.arrayResize = [](void* a, int n) { static_cast<Array<T>*>(a)->resize(n); };
            t.arrayAt = [](void* a, int i) -> void* { return &static_cast<Array<T>*>(a)->items()[static_cast<size_t>(i)]; };
            t.arraySetLabel = [](void* a, const char* l) { static_cast<Array<T>*>(a)->setLabel(l); };
            t.arraySilence = [](void* a) { static_cast<Array<T>*>(a)->silence(); };
            return t;
        }();
        return d;
    }
};

template <class R> class RecordBuilder;

// Where the registration finds a field's plain value. A field type that wraps its
// value overloads this (found by argument-dependent lookup).
template <class M> void* fieldStorage(M& m) { return &m; }

template <class R> const TypeDesc& recordTypeDesc();

// Plain records: a struct with `static void describe(RecordBuilder<R>&)`. The body is a free
// function defined below, as clang 14 rejects an out-of-line member of a constrained specialization.
template <class R>
    requires requires(RecordBuilder<R>& b) { R::describe(b); }
struct TypeOf<R> {
    static const TypeDesc& get() { return recordTypeDesc<R>(); }
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    // Call first: field labels are built from it.
    RecordBuilder& name(const char* n) { info_.name = n; return *this; }
    template <class M>
    RecordBuilder& field(const char* name, M R::*member) {
        info_.fields.push_back({name, info_.name + "." + name, &TypeOf<M>::get(),
                                [member](void* o) -> void* { return fieldStorage(static_cast<R*>(o)->*member); }});
        return *this;
    }

private:
    RecordInfo& info_;
};

template <class R>
const TypeDesc& recordTypeDesc() {
    static RecordInfo info = [] {
        RecordInfo i;
        i.name = "record";
        RecordBuilder<R> b(i);
        R::describe(b);
        return i;
    }();
    static const TypeDesc d{Kind::Record, info.name, {}, {}, &info, nullptr, {}, {}, {}, {}, {}};
    return d;
}

void quietValue(const TypeDesc& type, void* address);

template <class R>
void detail::quietRecord(R& record) {
    quietValue(TypeOf<R>::get(), &record);
}

// ---- value conversion for operations ------------------------------------

template <class A> struct ArgOf;
template <> struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int from(const Value& v) { return std::holds_alternative<int>(v) ? std::get<int>(v) : 0; }
};
template <> struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float from(const Value& v) {
        if (std::holds_alternative<float>(v)) return std::get<float>(v);
        if (std::holds_alternative<int>(v)) return static_cast<float>(std::get<int>(v));
        return 0.0f;
    }
};
template <> struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string from(const Value& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string{}; }
};
template <> struct ArgOf<ObjectRef> {
    static constexpr ArgKind kind = ArgKind::Object;
    static ObjectRef from(const Value& v) { return std::holds_alternative<ObjectRef>(v) ? std::get<ObjectRef>(v) : ObjectRef{}; }
};

namespace detail {
inline const Value& argAt(const Args& args, size_t i) {
    static const Value none;
    return i < args.size() ? args[i] : none;
}
template <class A> using ArgT = ArgOf<std::decay_t<A>>;
} // namespace detail

// ---- class builder -------------------------------------------------------

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& field(const char* name, M C::*member) {
        info_.fields.push_back({name, info_.name + "." + name, &TypeOf<M>::get(),
                                [member](void* o) -> void* { return fieldStorage(static_cast<T*>(o)->*member); }});
        return *this;
    }

    // Operations and sequences may be members of a base the class shares with others;
    // they run on the object as the class registered.
    template <class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& op(const char* name, void (C::*fn)()) {
        info_.ops.push_back({name, {}, [fn](Component& c, const Args&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& op(const char* name, void (C::*fn)(A)) {
        info_.ops.push_back({name, {detail::ArgT<A>::kind}, [fn](Component& c, const Args& v) {
                                 (static_cast<T&>(c).*fn)(detail::ArgT<A>::from(detail::argAt(v, 0)));
                             }});
        return *this;
    }
    template <class A, class B, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& op(const char* name, void (C::*fn)(A, B)) {
        info_.ops.push_back({name, {detail::ArgT<A>::kind, detail::ArgT<B>::kind}, [fn](Component& c, const Args& v) {
                                 (static_cast<T&>(c).*fn)(detail::ArgT<A>::from(detail::argAt(v, 0)),
                                                          detail::ArgT<B>::from(detail::argAt(v, 1)));
                             }});
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& routine(const char* name, Routine (C::*fn)()) {
        info_.routines.push_back({name, {}, [fn](Component& c, const Args&) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& routine(const char* name, Routine (C::*fn)(A)) {
        info_.routines.push_back({name, {detail::ArgT<A>::kind}, [fn](Component& c, const Args& v) {
                                      return (static_cast<T&>(c).*fn)(detail::ArgT<A>::from(detail::argAt(v, 0)));
                                  }});
        return *this;
    }
    template <class A, class B, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& routine(const char* name, Routine (C::*fn)(A, B)) {
        info_.routines.push_back({name, {detail::ArgT<A>::kind, detail::ArgT<B>::kind}, [fn](Component& c, const Args& v) {
                                      return (static_cast<T&>(c).*fn)(detail::ArgT<A>::from(detail::argAt(v, 0)),
                                                                      detail::ArgT<B>::from(detail::argAt(v, 1)));
                                  }});
        return *this;
    }

    template <class M>
    ClassBuilder& staticField(const char* name, M* address) {
        info_.statics.push_back({name, &TypeOf<M>::get(), address});
        labelValue(TypeOf<M>::get(), address, internLabel(info_.name + "." + name));
        return *this;
    }

private:
    ClassInfo& info_;
};

namespace detail {
template <class T, class Fn>
constexpr bool declares(Fn) { return !std::is_same_v<Fn, void (Script::*)()>; }
} // namespace detail

// Registers a component or script class under its name. One line at the foot
// of the class's .cpp: `CW_REGISTER(GamePlayScript);`
template <class T>
bool registerClass(const char* name) {
    ClassInfo& info = Registry::get().add(name, typeid(T));
    info.create = [] { return std::make_unique<T>(); };
    info.clone = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
    };
    info.isScript = std::is_base_of_v<Script, T>;
    if constexpr (std::is_base_of_v<Script, T>) {
        info.hasUpdate = detail::declares<T>(&T::update);
        info.hasFixedUpdate = detail::declares<T>(&T::fixedUpdate);
        info.hasLateUpdate = detail::declares<T>(&T::lateUpdate);
    }
    ClassBuilder<T> b(info);
    if constexpr (requires { T::describe(b); }) T::describe(b);
    return true;
}

#define CW_REGISTER_AS(Type, Name) \
    [[maybe_unused]] static const bool cw_registered_##Type = ::cw::registerClass<Type>(Name)
#define CW_REGISTER(Type) CW_REGISTER_AS(Type, #Type)

// Text forms used by the scenario runner for statics and fields of plain types.
std::string valueToText(const TypeDesc& type, const void* address);
bool valueFromText(const TypeDesc& type, void* address, const std::string& text);

} // namespace cw
