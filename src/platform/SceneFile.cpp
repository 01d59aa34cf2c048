/*
 * Turns the JSON text of a scene into a closure that builds it in a World, or into a list of error
 * messages. parse() first reads the tree and indexes objects by path, then checks component fields
 * against the class descriptions in the Registry, and it skips that second step if the first
 * reported an error. checkSceneText adds the content rules to an error-free document, while
 * prepareSceneText wraps the document in a closure that runs Builder. The content rules and
 * Builder read JSON values without testing their types again, so they may run only on a Doc whose
 * error list is empty. Builder creates the objects and components before it fills in fields, so a
 * reference can name an object that comes later in the text.
 */
#include "platform/SceneFile.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace cw {

using nlohmann::json;

namespace {

// One object of the scene or template tree. It owns its children but only points at its JSON, so
// it is valid as long as the Doc that holds that JSON.
struct Node {
    const json* doc = nullptr;
    std::string path;
    bool isTemplate = false;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::string> componentTypes;
    std::set<std::string> distinctTypes;  // checks look types up here: an object may have thousands
};

// The parsed text with everything found in it. Nodes point into root and byPath points at nodes
// owned by the two lists, so root must not be changed once reading has begun. An empty error list
// is what marks the document as fit to build.
struct Doc {
    std::string file;
    json root;
    std::vector<std::unique_ptr<Node>> objects, templates;
    std::unordered_map<std::string, Node*> byPath;  // looked up, never walked: long shared prefixes make a tree slow
    std::vector<std::string> errors;

    // A path built of long names is shortened in the middle: its ends say where.
    void error(const std::string& where, const std::string& what) {
        // Up to 240 characters are kept whole. A place of 300 characters becomes its first 120,
        // "..." and its last 120, 243 in all.
        const std::string at = where.size() <= 240 ? where : where.substr(0, 120) + "..." + where.substr(where.size() - 120);
        errors.push_back(file + ": " + at + ": " + what);
    }
};

std::string quotedExcerpt(std::string_view text) {
    std::string out(1, '"');
    out += excerpt(text);
    out += '"';
    return out;
}

// Deeper trees are refused rather than walked: the walk is recursive.
constexpr int kMaxDepth = 256;

// A number that fits a 32-bit float (huge values would turn into infinity).
bool isFloat(const json& v) { return v.is_number() && std::isfinite(static_cast<float>(v.get<double>())); }

// The JSON library stores a parsed number without a minus sign as unsigned, so that case is
// compared first, before any conversion to a signed type could wrap. 3000000000 is refused there,
// -5 goes through the signed test, and 2.0 is refused at once because it is not stored as an
// integer.
bool isInt(const json& v) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    auto x = v.get<std::int64_t>();
    return x >= INT32_MIN && x <= INT32_MAX;
}

// Exactly three entries, each one finite as a float; an integer entry is fine. toVec3 relies on
// this having passed.
bool isVec3(const json& v) {
    if (!v.is_array() || v.size() != 3) return false;
    for (auto& x : v)
        if (!isFloat(x)) return false;
    return true;
}

Vec3 toVec3(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

// A binding's arguments: "arg" for one, "args" for a list; none when both are absent.
std::vector<const json*> bindingArgs(const json& v) {
    // The pointers lead into v, so the list must not outlive it. A null "arg" counts as absent,
    // but a null inside "args" is kept as an argument: {"arg": null} gives an empty list and
    // {"args": [null]} gives one entry.
    std::vector<const json*> out;
    if (v.contains("arg") && !v["arg"].is_null()) out.push_back(&v["arg"]);
    else if (v.contains("args") && v["args"].is_array())
        for (auto& x : v["args"]) out.push_back(&x);
    return out;
}

// Whether a JSON argument can be passed as this kind. 3 fits both Int and Float, 3.0 fits only
// Float, and null fits only Object, where it means an empty reference.
bool jsonFits(ArgKind kind, const json& a) {
    switch (kind) {
        case ArgKind::None: return false;
        case ArgKind::Int: return isInt(a);
        case ArgKind::Float: return isFloat(a);
        case ArgKind::String: return a.is_string();
        case ArgKind::Object: return a.is_string() || a.is_null();
    }
    return false;
}

// The operation a binding calls, chosen as a call by name chooses it: the overload that
// takes exactly the arguments given, whatever was registered first. Object arguments may
// be left out (an empty reference) where the name has one operation, as they always could.
const OpInfo* bindingOp(const ClassInfo& info, const std::string& call, const std::vector<const json*>& args) {
    // How many overloads share the name; leaving arguments out is accepted only when there is one,
    // since otherwise a short list could mean several of them.
    const auto named = std::count_if(info.ops.begin(), info.ops.end(), [&](const OpInfo& op) { return op.name == call; });
    // The first round wants the same number of arguments, the second allows fewer. For a lone
    // f(int, object) called with [3], round one skips it (1 against 2), and round two accepts it
    // because 3 fits the int and the missing one is an object. A lone f(object, int) with one
    // argument fails both rounds, as an int cannot be left out.
    for (bool exact : {true, false})
        for (const OpInfo& op : info.ops) {
            if (!exact && named > 1) break;
            if (op.name != call || args.size() > op.args.size() || (exact && args.size() != op.args.size())) continue;
            bool fits = true;
            for (size_t i = 0; i < op.args.size() && fits; ++i)
                fits = i < args.size() ? jsonFits(op.args[i], *args[i]) : op.args[i] == ArgKind::Object;
            // Operations are tried in registration order, so if f(int) and f(float) are both
            // there, the value 3 goes to whichever was registered earlier.
            if (fits) return &op;
        }
    // Null means either an unknown name or arguments that do not fit; checkBinding looks the name
    // up on its own to tell the two apart.
    return nullptr;
}

// One look-up where contains() and [] would make two.
const json* member(const json& j, const char* key) {
    // The result points into j, and null means the key is absent. A key that is present with a
    // JSON null still gives a pointer.
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Whether a component class would satisfy a reference of this type; one
// throw-away instance per class answers it.
bool classAccepts(const TypeDesc& ref, const std::string& className) {
    // The type's test is a dynamic_cast, which needs a real instance and cannot work from a class
    // name. Instances are kept for the rest of the run, so later references to the same class cost
    // one look-up.
    static std::map<std::string, std::unique_ptr<Component>> probes;
    auto it = probes.find(className);
    if (it == probes.end()) {
        const ClassInfo* info = Registry::get().find(className);
        // A name without a class is not stored, so it is looked up again next time and is found if
        // the class has been registered since.
        if (!info || !info->create) return false;
        it = probes.emplace(className, info->create()).first;
    }
    return ref.accepts(it->second.get());
}

// ---- pass 1: the tree ----------------------------------------------------

void readNode(Doc& d, const json& j, const std::string& parentPath, bool isTemplate, std::vector<std::unique_ptr<Node>>& out,
              const std::string& where, int depth = 0) {
    // Top-level objects have depth 0, so 256 levels are accepted and an object at depth 256 is
    // reported and dropped with all that is below it.
    if (depth >= kMaxDepth) {
        d.error(where, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
        return;
    }
    if (!j.is_object()) {
        d.error(where, "an object must be a JSON object");
        return;
    }
    // Without a name there is no path to index or to report under, so the object is dropped and
    // its children are not read.
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        d.error(where, "object without a \"name\"");
        return;
    }
    auto n = std::make_unique<Node>();
    // Refers to the element inside the document, not to a copy; the document stays in place, so
    // the pointer remains good.
    n->doc = &j;
    n->isTemplate = isTemplate;
    // Scene objects: "/Canvas/Button"; templates: "#Passenger/Body".
    n->path = (parentPath.empty() ? (isTemplate ? "#" : "/") : parentPath + "/") + name->get<std::string>();
    // An object named "A/B" would have the same path as a child B of A. Reading goes on after this
    // error, so one run can report several problems.
    if (name->get<std::string>().find('/') != std::string::npos) d.error(n->path, "a name cannot contain '/'");
    if (d.byPath.count(n->path)) d.error(n->path, "two objects have this path; references to it would be ambiguous");
    // With a duplicate path the later object takes the entry. That choice has no effect, as the
    // error just reported keeps parse() from resolving references. The pointer survives the move
    // into the output list, because only the owning pointer moves.
    d.byPath[n->path] = n.get();
    static const std::set<std::string> known{"name", "tag", "active", "position", "rotation", "scale", "looks",
                                             "components", "children"};
    for (auto& [k, v] : j.items()) {
        if (!known.count(k)) d.error(n->path, "unknown key " + quotedExcerpt(k));
        (void)v;
    }
    // The [] operator on a const JSON object must not be given a missing key, which is why each
    // access here stands behind contains().
    if (j.contains("tag") && !j["tag"].is_string()) d.error(n->path + " tag", "must be a string");
    if (j.contains("active") && !j["active"].is_boolean()) d.error(n->path + " active", "must be true or false");
    for (const char* k : {"position", "rotation", "scale"})
        if (j.contains(k) && !isVec3(j[k])) d.error(n->path + " " + k, "must be an array of three numbers");
    if (j.contains("looks") && !j["looks"].is_object()) d.error(n->path + " looks", "must be a JSON object");
    if (j.contains("components")) {
        if (!j["components"].is_array()) d.error(n->path + " components", "must be an array");
        else
            for (auto& c : j["components"]) {
                // An entry without a usable type is recorded as an empty name here and gets its
                // error later, from checkNode.
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    n->componentTypes.push_back(c["type"].get<std::string>());
                else
                    n->componentTypes.push_back("");
                n->distinctTypes.insert(n->componentTypes.back());
            }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) d.error(n->path + " children", "must be an array");
        else {
            int i = 0;
            // Children get this object's path as prefix, and the "child 0" form names the place
            // only until the child's own name has been read.
            for (auto& c : j["children"])
                readNode(d, c, n->path, isTemplate, n->children, n->path + " child " + std::to_string(i++), depth + 1);
        }
    }
    out.push_back(std::move(n));
}

// ---- pass 2: fields --------------------------------------------------------

struct FieldCheck {
    Doc& d;
    bool inTemplate;

    // Finds the object a path names. Null means there is nothing further to check: either an error
    // was already reported, or the path was the empty string, which is accepted as no reference. A
    // JSON null is an error here, so callers that allow it must test for it first.
    const Node* target(const json& v, const std::string& where) {
        if (!v.is_string()) {
            d.error(where, "a reference must be a path string or null");
            return nullptr;
        }
        std::string p = v.get<std::string>();
        if (p.empty()) return nullptr;
        auto it = d.byPath.find(p);
        if (it == d.byPath.end()) {
            d.error(where, "reference to " + quotedExcerpt(p) + ", which does not exist");
            return nullptr;
        }
        return it->second;
    }

    // Walks a value along with its type description and extends the place text on the way, for
    // example ".levels[2].clip". Builder::assign follows the same structure and relies on each
    // rule kept here, so a new kind has to be added to both.
    void check(const TypeDesc& t, const json& v, const std::string& where) {
        auto wrong = [&] { d.error(where, "expected " + t.name + ", found " + std::string(v.type_name())); };
        switch (t.kind) {
            case Kind::Int:
                // A wrong type and a wrong size get different messages: 2.5 is reported as not an
                // int, 3000000000 as out of range.
                if (!v.is_number_integer()) wrong();
                else if (!isInt(v)) d.error(where, "integer out of range");
                break;
            case Kind::Float:
                if (!v.is_number()) wrong();
                else if (!isFloat(v)) d.error(where, "number out of range");
                break;
            case Kind::Bool: if (!v.is_boolean()) wrong(); break;
            case Kind::String: case Kind::Clip: case Kind::Sprite: case Kind::Material:
                if (!v.is_string()) wrong();
                break;
            case Kind::Vec3: if (!isVec3(v)) d.error(where, "expected an array of three numbers"); break;
            case Kind::Object:
                if (!v.is_null()) target(v, where);
                break;
            case Kind::Component:
                // A component reference names an object, not a component. It is valid if at least
                // one class on that object passes the type's test; Builder then picks the first
                // match.
                if (!v.is_null())
                    if (const Node* n = target(v, where)) {
                        bool ok = false;
                        for (auto& ct : n->distinctTypes) ok = ok || classAccepts(t, ct);
                        if (!ok) d.error(where, "\"" + n->path + "\" has no component of the referenced type");
                    }
                break;
            case Kind::Array:
                if (!v.is_array()) { wrong(); break; }
                for (size_t i = 0; i < v.size(); ++i) check(*t.element, v[i], where + "[" + std::to_string(i) + "]");
                break;
            case Kind::Record:
                if (!v.is_object()) { wrong(); break; }
                // Only the keys present are checked; a field left out of the JSON keeps the value
                // it was constructed with.
                for (auto& [k, fv] : v.items()) {
                    const FieldInfo* f = t.record->field(k);
                    if (!f) d.error(where + "." + k, "unknown field of " + t.record->name);
                    else check(*f->type, fv, where + "." + k);
                }
                break;
            case Kind::Binding: checkBinding(v, where); break;
        }
    }

    void checkBinding(const json& v, const std::string& where) {
        if (!v.is_object()) { d.error(where, "a binding must be {\"target\", \"script\", \"call\", \"arg\"}"); return; }
        for (auto& [k, x] : v.items()) {
            (void)x;
            // Unknown keys do not end the check, so a misspelt "target" gives both this error and
            // the one about the missing key.
            if (k != "target" && k != "script" && k != "call" && k != "arg" && k != "args")
                d.error(where + "." + k, "unknown key of a binding");
        }
        if (!v.contains("target") || !v.contains("script") || !v.contains("call") || !v["script"].is_string() ||
            !v["call"].is_string()) {
            d.error(where, "a binding needs \"target\", \"script\" and \"call\"");
            return;
        }
        if (v.contains("arg") && v.contains("args")) {
            d.error(where + ".args", "a binding has \"arg\" or \"args\", not both");
            return;
        }
        // Two is the most that ClassBuilder can register for an operation.
        if (v.contains("args") && (!v["args"].is_array() || v["args"].size() > 2)) {
            d.error(where + ".args", "\"args\" must be a list of at most two arguments");
            return;
        }
        // Passed on without a test for null, so a binding's target must be a string, though it may
        // be empty. A null result does not stop the check: script and call are still examined.
        const Node* n = target(v["target"], where + ".target");
        std::string script = v["script"].get<std::string>(), call = v["call"].get<std::string>();
        const ClassInfo* info = Registry::get().find(script);
        if (!info || !info->isScript) { d.error(where + ".script", "unknown script " + quotedExcerpt(script)); return; }
        // Compares the exact class name, so an object that only has a class derived from the
        // script does not count.
        if (n && !n->distinctTypes.count(script))
            d.error(where + ".target", "\"" + n->path + "\" has no " + script);
        // The first operation of that name, whatever its arguments. It separates an unknown name
        // from arguments that do not fit, and serves the message below.
        const OpInfo* named = info->op(call);
        if (!named) { d.error(where + ".call", "unknown operation " + quotedExcerpt(call) + " of " + script); return; }
        std::vector<const json*> args = bindingArgs(v);
        const std::string argWhere = where + (v.contains("args") ? ".args" : ".arg");
        const OpInfo* op = bindingOp(*info, call, args);
        if (!op) {
            // A single operation's signature text equals its name plus its argument list, such as
            // "SelectProfile(int)". With overloads the text is longer, as in "SelectProfile() or
            // SelectProfile(int)", so a difference means there are several.
            bool overloaded = info->opSignatures(call) != call + argListName(named->args);
            if (!overloaded && named->args.size() <= 1)
                d.error(argWhere, script + "." + call + " takes " +
                                      argKindName(named->args.empty() ? ArgKind::None : named->args[0]) + " argument");
            else
                d.error(argWhere, script + "." + call + " takes the arguments of " + info->opSignatures(call));
            return;
        }
        // Object arguments are paths and must exist as well; target() is called here just for its
        // errors. The index is in range because bindingOp does not accept more arguments than the
        // operation takes.
        for (size_t i = 0; i < args.size(); ++i)
            if (op->args[i] == ArgKind::Object && args[i]->is_string()) target(*args[i], argWhere);
    }
};

// Runs after the whole tree has been read, so the path index already holds objects that come later
// in the text. Its recursion is bounded by the depth limit in readNode.
void checkNode(Doc& d, const Node& n) {
    const json& j = *n.doc;
    if (j.contains("components") && j["components"].is_array()) {
        int i = 0;
        for (auto& c : j["components"]) {
            std::string where = n.path + " component " + std::to_string(i++);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                d.error(where, "a component needs a \"type\"");
                continue;
            }
            std::string type = c["type"].get<std::string>();
            const ClassInfo* info = Registry::get().find(type);
            if (!info) {
                d.error(where, "unknown script or component " + quotedExcerpt(type));
                continue;
            }
            where = n.path + " (" + type + ")";
            FieldCheck fc{d, n.isTemplate};
            for (auto& [k, v] : c.items()) {
                // "type" and "enabled" belong to the file format rather than to the class
                // description, so they must be taken out before the field look-up, which would
                // report them as unknown.
                if (k == "type") continue;
                if (k == "enabled") {
                    if (!v.is_boolean()) d.error(where + ".enabled", "must be true or false");
                    continue;
                }
                const FieldInfo* f = info->field(k);
                if (!f) {
                    d.error(where + "." + k, "unknown field of " + type);
                    continue;
                }
                fc.check(*f->type, v, where + "." + k);
            }
        }
    }
    for (auto& c : n.children) checkNode(d, *c);
}

// ---- content rules ---------------------------------------------------------
// What the content check asks of a scene beyond what loading it needs: values that
// load but make no physical sense (a negative mass, a box of no size, a bus at 1e30 m).

enum class Bound { Positive, NonNegative, Speed, VelocityKmh, PositiveVec };

// One limit on one field of one class. For a velocity the maximum is in km/h, while the field
// itself is read as metres per second.
struct FieldBound {
    const char* type;
    const char* field;
    Bound bound;
    double max;  // the largest value allowed
    const char* unit;
};

// Rows are matched by exact class and field name. checkBound reads the value without testing its
// type, so the vector bounds may be used only on Vec3 fields and the others only on numeric ones.
const FieldBound kFieldBounds[] = {
    {"Rigidbody", "mass", Bound::Positive, kMaxContentMass, "kg"},
    {"Rigidbody", "drag", Bound::NonNegative, 1e6, ""},
    {"Rigidbody", "angularDrag", Bound::NonNegative, 1e6, ""},
    {"Rigidbody", "velocity", Bound::VelocityKmh, kMaxContentSpeed, "km/h"},
    {"BoxCollider", "size", Bound::PositiveVec, kMaxContentDistance, "m"},
    {"SphereCollider", "radius", Bound::Positive, kMaxContentDistance, "m"},
    {"CapsuleCollider", "radius", Bound::Positive, kMaxContentDistance, "m"},
    {"CapsuleCollider", "height", Bound::Positive, kMaxContentDistance, "m"},
    {"VehicleController", "maxspeed", Bound::Speed, kMaxContentSpeed, "km/h"},
    {"VehicleController", "maxReverseSpeed", Bound::NonNegative, kMaxContentSpeed, "km/h"},
    {"VehicleController", "wheelRadius", Bound::Positive, kMaxContentDistance, "m"},
};

// A stream keeps six significant digits and drops trailing zeros, so 0.5 prints as 0.5 and 1234567
// as 1.23457e+06, where std::to_string would print 0.500000.
std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string limitText(double max, const char* unit) { return number(max) + (*unit ? std::string(" ") + unit : ""); }

// Any vector an editor sets is a place, an offset or a size in metres: none lies this far out.
void checkFar(Doc& d, const json& v, const std::string& where) {
    // Each coordinate is compared by itself, not the length of the vector, and the first one too
    // far out ends the check, so a vector gives at most one error.
    for (auto& x : v)
        if (std::fabs(x.get<double>()) > kMaxContentDistance) {
            d.error(where, number(x.get<double>()) + " is beyond " + limitText(kMaxContentDistance, "m"));
            return;
        }
}

// Vectors anywhere in a field's value: in it, its array elements or its record fields.
void checkVectors(Doc& d, const TypeDesc& t, const json& v, const std::string& where) {
    // Follows arrays and records down to the vectors inside them. The value has already passed
    // FieldCheck, so its shape is known to match the type.
    switch (t.kind) {
        case Kind::Vec3: checkFar(d, v, where); break;
        case Kind::Array:
            for (size_t i = 0; i < v.size(); ++i) checkVectors(d, *t.element, v[i], where + "[" + std::to_string(i) + "]");
            break;
        case Kind::Record:
            for (auto& [k, fv] : v.items())
                if (const FieldInfo* f = t.record->field(k)) checkVectors(d, *f->type, fv, where + "." + k);
            break;
        default: break;
    }
}

void checkBound(Doc& d, const FieldBound& b, const json& v, const std::string& where) {
    const std::string limit = limitText(b.max, b.unit);
    if (b.bound == Bound::PositiveVec || b.bound == Bound::VelocityKmh) {
        // The sum of squares gives the length of a velocity, since a speed limit concerns the
        // whole vector: [3, 0, 4] sums to 25, which is 5 m/s, and times 3.6 that is 18 km/h. Sizes
        // are judged coordinate by coordinate instead.
        double sum = 0;
        for (auto& x : v) {
            const double c = x.get<double>();
            if (b.bound == Bound::PositiveVec && !(c > 0 && c <= b.max)) {
                d.error(where, "each size must be above 0 and at most " + limit + ", not " + number(c));
                return;
            }
            sum += c * c;
        }
        if (b.bound == Bound::VelocityKmh && std::sqrt(sum) * 3.6 > b.max)
            d.error(where, "a speed of " + number(std::sqrt(sum) * 3.6) + " km/h is beyond " + limit);
        return;
    }
    const double x = v.get<double>();
    // Zero passes for NonNegative only, so a drag of 0 is accepted and a mass of 0 is an error.
    const bool above = b.bound == Bound::NonNegative ? x >= 0 : x > 0;
    if (!above || x > b.max)
        d.error(where, "must be " + std::string(b.bound == Bound::NonNegative ? "0 or more" : "above 0") + " and at most " +
                           limit + ", not " + number(x));
}

// Needs a node that passed checkNode: the type strings are read and the class pointer is used
// without a test.
void checkRules(Doc& d, const Node& n) {
    const json& j = *n.doc;
    if (const json* p = member(j, "position")) checkFar(d, *p, n.path + " position");
    if (const json* r = member(j, "rotation")) {
        // Stops at the first angle beyond the limit, so one rotation gives one error; the scale
        // below does the same.
        for (auto& x : *r)
            if (std::fabs(x.get<double>()) > kMaxContentAngle) {
                d.error(n.path + " rotation", number(x.get<double>()) + " degrees is beyond " + number(kMaxContentAngle));
                break;
            }
    }
    if (const json* sc = member(j, "scale"))
        for (auto& x : *sc)
            if (!(x.get<double>() > 0) || x.get<double>() > kMaxContentDistance) {
                d.error(n.path + " scale", "each factor must be above 0 and at most " + number(kMaxContentDistance) +
                                               ", not " + number(x.get<double>()));
                break;
            }
    const json* components = member(j, "components");
    if (!components) return;
    for (auto& c : *components) {
        const std::string type = c["type"].get<std::string>();
        const ClassInfo* info = Registry::get().find(type);
        const std::string where = n.path + " (" + type + ")";
        for (auto& [k, v] : c.items()) {
            const FieldInfo* f = k == "type" || k == "enabled" ? nullptr : info->field(k);
            if (!f) continue;
            bool bounded = false;
            for (const FieldBound& b : kFieldBounds)
                if (type == b.type && k == b.field) {
                    checkBound(d, b, v, where + "." + k);
                    bounded = true;
                }
            // A field with its own row in the table has been judged there, and the general
            // distance rule would report it a second time or in the wrong unit.
            if (!bounded) checkVectors(d, *f->type, v, where + "." + k);
        }
    }
}

void checkContentRules(Doc& d, const std::string& name) {
    // The "scene" key is optional, and a document without it passes.
    if (const json* s = member(d.root, "scene"); s && s->get<std::string>() != name)
        d.error("scene", quotedExcerpt(s->get<std::string>()) + " does not match the file, which holds scene " +
                             quotedExcerpt(name));
    // Walked with a list, not by recursion, though the loader bounds the depth.
    std::vector<const Node*> todo;
    // The list is used as a stack, so everything is pushed backwards to come out in file order.
    // With objects A (child B) and C and a template T, the pushes are T, C, A, and the visits go
    // A, B, C, T.
    for (auto it = d.templates.rbegin(); it != d.templates.rend(); ++it) todo.push_back(it->get());
    for (auto it = d.objects.rbegin(); it != d.objects.rend(); ++it) todo.push_back(it->get());
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        checkRules(d, *n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) todo.push_back(it->get());
    }
}

// ---- build -----------------------------------------------------------------

struct Builder {
    World& world;
    // Path to id of each created object. create() fills it and fill() reads it, so it is complete
    // before the first reference is resolved.
    std::unordered_map<std::string, ObjectId> ids;
    // The component a reference resolves to, by target path and type: many references to
    // one object with many components would otherwise scan them all every time.
    std::map<std::pair<std::string, const TypeDesc*>, std::pair<ObjectId, std::uint64_t>> componentOf;

    // Null, an empty string and an unlisted path all give a default id with serial 0, which makes
    // an empty reference.
    ObjectId idOf(const json& v) const {
        if (!v.is_string()) return {};
        auto it = ids.find(v.get<std::string>());
        return it == ids.end() ? ObjectId{} : it->second;
    }

    // Creates an object with its components, then its children, as a child needs its parent's
    // handle. Component fields are left alone here, because the objects they refer to may not
    // exist yet.
    void create(const Node& n, ObjectRef parent) {
        const json& j = *n.doc;
        GameObject& o = n.isTemplate ? world.createTemplate(j["name"].get<std::string>(), parent)
                                     : world.create(j["name"].get<std::string>(), parent);
        ids[n.path] = o.id();
        if (const json* v = member(j, "tag")) o.setTag(v->get<std::string>());
        if (const json* v = member(j, "position")) o.setLocalPosition(toVec3(*v));
        if (const json* v = member(j, "rotation")) o.setLocalEulerAngles(toVec3(*v));
        if (const json* v = member(j, "scale")) o.setLocalScale(toVec3(*v));
        if (const json* v = member(j, "active")) o.setActive(v->get<bool>());
        if (const json* v = member(j, "looks")) readLooks(o.looks(), *v);
        if (const json* v = member(j, "components"))
            for (auto& c : *v) {
                // One component is added per JSON entry, in order; fill() pairs the two by index,
                // so skipping or reordering an entry would put values into the wrong component.
                // The class is known to exist, since checkNode refuses unknown types.
                const ClassInfo* info = Registry::get().find(c["type"].get<std::string>());
                o.addComponent(info->create());
            }
        for (auto& c : n.children) create(*c, o.ref());
    }

    // Readers of "looks" differ from the rest: the earlier passes only ask for a JSON object, so
    // each entry is tested here and one of an unexpected type leaves the default in place.
    static void readLooks(Looks& l, const json& j) {
        if (j.contains("shape") && j["shape"].is_string()) l.shape = j["shape"];
        if (j.contains("size") && isVec3(j["size"])) l.size = toVec3(j["size"]);
        if (j.contains("color") && j["color"].is_string()) l.color = j["color"];
        if (j.contains("rect") && j["rect"].is_array() && j["rect"].size() == 4) {
            l.hasRect = true;
            // An entry that is not a number becomes 0, so [1, "x", 3, 4] is read as 1, 0, 3, 4. A
            // list of another length never gets here.
            for (int i = 0; i < 4; ++i) l.rect[i] = j["rect"][static_cast<size_t>(i)].is_number() ? j["rect"][static_cast<size_t>(i)].get<float>() : 0.0f;
        }
        if (j.contains("textSize") && j["textSize"].is_number()) l.textSize = j["textSize"];
        if (j.contains("textColor") && j["textColor"].is_string()) l.textColor = j["textColor"];
    }

    // Writes a checked value to the address a, which must hold the C++ type that belongs to t's
    // kind, as the casts are not verified.
    void assign(const TypeDesc& t, void* a, const json& v) {
        switch (t.kind) {
            case Kind::Int: *static_cast<int*>(a) = v.get<int>(); break;
            case Kind::Float: *static_cast<float*>(a) = v.get<float>(); break;
            case Kind::Bool: *static_cast<bool*>(a) = v.get<bool>(); break;
            case Kind::String: *static_cast<std::string*>(a) = v.get<std::string>(); break;
            case Kind::Clip: static_cast<AudioClip*>(a)->name = v.get<std::string>(); break;
            case Kind::Sprite: static_cast<Sprite*>(a)->name = v.get<std::string>(); break;
            case Kind::Material: static_cast<Material*>(a)->name = v.get<std::string>(); break;
            case Kind::Vec3: *static_cast<Vec3*>(a) = toVec3(v); break;
            case Kind::Object: {
                auto* r = static_cast<ObjectRef*>(a);
                // Assigning a handle also takes over the source's label when the field has no name
                // yet. Saving the label and putting it back leaves it exactly as it was.
                RefLabel keep = r->label();
                *r = ObjectRef(idOf(v));
                r->labelled(keep);
                break;
            }
            case Kind::Component: {
                auto* r = static_cast<ComponentRefBase*>(a);
                // Clears the target but not the label, so a null in the JSON leaves an empty
                // reference that can still be named in a warning.
                r->reset();
                if (!v.is_string()) break;
                // A type description is a single static object per C++ type, so its address can
                // stand for the type. Two Ref fields of the same type that name the same path
                // share one entry.
                const auto key = std::make_pair(v.get<std::string>(), &t);
                auto it = componentOf.find(key);
                if (it == componentOf.end()) {
                    std::pair<ObjectId, std::uint64_t> found{};
                    // Takes the first matching component in the object's own order. If none is
                    // found, the pair with serial 0 is stored too, so the scan is not repeated,
                    // and the test below then leaves the reference empty.
                    if (GameObject* o = world.resolve(idOf(v)))
                        for (auto& c : o->components())
                            if (t.accepts(c.get())) { found = {o->id(), c->serial()}; break; }
                    it = componentOf.emplace(key, found).first;
                }
                if (it->second.second != 0) r->assign(it->second.first, it->second.second);
                break;
            }
            case Kind::Array: {
                // The size has to be final first, since arrayAt hands out addresses of existing
                // elements.
                t.arrayResize(a, static_cast<int>(v.size()));
                for (size_t i = 0; i < v.size(); ++i) assign(*t.element, t.arrayAt(a, static_cast<int>(i)), v[i]);
                break;
            }
            case Kind::Record:
                for (auto& [k, fv] : v.items()) {
                    const FieldInfo* f = t.record->field(k);
                    assign(*f->type, f->address(a), fv);
                }
                break;
            case Kind::Binding: {
                auto* b = static_cast<Binding*>(a);
                b->target = ObjectRef(idOf(v["target"]));
                b->script = v["script"].get<std::string>();
                b->call = v["call"].get<std::string>();
                b->args.clear();
                std::vector<const json*> args = bindingArgs(v);
                // Makes the same choice from the same input as checkBinding did, so it finds an
                // operation and has a parameter for each argument. The parameter's kind decides
                // what is stored: 3 becomes a float for an operation that takes a float. Object
                // arguments left out are not added here; argAt and ArgOf turn a missing one into
                // an empty reference at the call.
                const OpInfo* op = bindingOp(*Registry::get().find(b->script), b->call, args);
                for (size_t i = 0; i < args.size(); ++i) {
                    const json& x = *args[i];
                    switch (op->args[i]) {
                        case ArgKind::Int: b->args.emplace_back(x.get<int>()); break;
                        case ArgKind::Float: b->args.emplace_back(x.get<float>()); break;
                        case ArgKind::String: b->args.emplace_back(x.get<std::string>()); break;
                        case ArgKind::Object: b->args.emplace_back(x.is_null() ? ObjectRef{} : ObjectRef(idOf(x))); break;
                        case ArgKind::None: break;
                    }
                }
                break;
            }
        }
    }

    // Gives the components of this object and its children their values. It may run only after
    // create() has been through the whole document.
    void fill(const Node& n) {
        const json& j = *n.doc;
        GameObject* o = world.resolve(ids[n.path]);
        const json* components = member(j, "components");
        if (o && components) {
            size_t i = 0;
            for (auto& c : *components) {
                // Relies on the components standing in the order of the JSON entries, as create()
                // added them.
                Component& comp = *o->components()[i++];
                const ClassInfo& info = comp.classInfo();
                for (auto& [k, v] : c.items()) {
                    if (k == "type") continue;
                    if (k == "enabled") { comp.setEnabled(v.get<bool>()); continue; }
                    const FieldInfo* f = info.field(k);
                    assign(*f->type, f->address(&comp), v);
                }
                info.labelFields(comp);  // array elements exist only now
                // Called once this component has its values and labels. Components further on in
                // the document are not filled yet, so it cannot count on theirs.
                comp.fieldsLoaded();
            }
        }
        for (auto& c : n.children) fill(*c);
    }
};

// Returns a Doc in every case but a failed allocation, which the two callers catch. The caller
// must look at the error list before using the tree.
std::shared_ptr<Doc> parse(const std::string& text, const std::string& file) {
    auto d = std::make_shared<Doc>();
    d->file = file;
    try {
        d->root = json::parse(text);
    } catch (const json::exception& e) {  // out_of_range too: a number such as 1e400
        d->errors.push_back(file + ": malformed JSON: " + excerpt(e.what(), 200));
        return d;
    }
    if (!d->root.is_object()) {
        d->error("top level", "a scene file must be a JSON object");
        return d;
    }
    // Unknown keys are reported without stopping. Both lists are optional, so an empty JSON object
    // is a valid scene with nothing in it.
    for (auto& [k, v] : d->root.items()) {
        (void)v;
        if (k != "objects" && k != "templates" && k != "scene") d->error("top level", "unknown key " + quotedExcerpt(k));
    }
    if (d->root.contains("scene") && !d->root["scene"].is_string()) d->error("scene", "must be a string");
    if (d->root.contains("objects")) {
        if (!d->root["objects"].is_array()) d->error("objects", "must be an array");
        else {
            int i = 0;
            for (auto& o : d->root["objects"]) readNode(*d, o, "", false, d->objects, "object " + std::to_string(i++));
        }
    }
    if (d->root.contains("templates")) {
        if (!d->root["templates"].is_array()) d->error("templates", "must be an array");
        else {
            int i = 0;
            for (auto& o : d->root["templates"]) {
                // Templates go into the same path index as scene objects; their "#" prefix keeps a
                // template and an object of the same name apart.
                readNode(*d, o, "", true, d->templates, "template " + std::to_string(i++));
            }
        }
    }
    // An object dropped by the first pass is missing from the index, and going on would report
    // every reference to it as an error of its own.
    if (!d->errors.empty()) return d;
    for (auto& n : d->objects) checkNode(*d, *n);
    for (auto& n : d->templates) checkNode(*d, *n);
    return d;
}

} // namespace

std::vector<std::string> checkSceneText(const std::string& text, const std::string& file, const std::string& name) {
    try {
        std::shared_ptr<Doc> d = parse(text, file);
        // The rules read numbers and type names directly and would throw or use a null class on a
        // document that failed the checks.
        if (d->errors.empty()) checkContentRules(*d, name);
        return d->errors;
    } catch (const std::bad_alloc&) {
        return {file + ": out of memory while loading it"};
    }
}

ScenePrepared prepareSceneText(const std::string& text, const std::string& file) {
    ScenePrepared out;
    std::shared_ptr<Doc> d;
    try {
        d = parse(text, file);
    } catch (const std::bad_alloc&) {
        out.errors.push_back(file + ": out of memory while loading it");
        return out;
    }
    out.errors = d->errors;
    // On errors the build closure is left unset, so the caller must test the errors before using
    // it. Content rules are not applied on this path.
    if (!d->errors.empty()) return out;
    // Capturing the shared pointer keeps the JSON and the nodes alive until the closure is gone.
    // The Builder is made inside, so ids from one world do not carry over into another run.
    out.build = SceneBuild{[d](World& world) {
        Builder b{world, {}, {}};
        // Both create loops must finish before the first fill: a template's field may name a scene
        // object, and the other way round.
        for (auto& n : d->templates) b.create(*n, {});
        for (auto& n : d->objects) b.create(*n, {});
        for (auto& n : d->templates) b.fill(*n);
        for (auto& n : d->objects) b.fill(*n);
    }};
    return out;
}

} // namespace cw
