/*
 * Carries out a single scenario command against the running game. perform first resolves the
 * command's path to an object, then acts by operation: on a widget, a script, the world, the saved
 * keys or the recording services. Operations it does not handle go on to performMore with the
 * object already found. A command that cannot act returns false and leaves the reason in problem.
 * Numbers, class names and member names are used as the command holds them, so they must be
 * complete and valid before they get here. The store must be open for saved keys, and the world
 * built for contacts and time scale.
 */
#include <algorithm>
#include <cmath>

#include "app/HeadlessRunner.h"
#include "app/ScenarioSyntax.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Script.h"
#include "state/PrefStore.h"

namespace cw::app {

using namespace cw::scenario;

namespace {

float f(double v) { return static_cast<float>(v); }

// Why a player could not press this button, or empty when they could.
std::string unpressable(const GameObject& o, const Button& b) {
    // Tests the whole hierarchy, so a button under a hidden parent counts as hidden too. The first
    // reason that applies is the one reported.
    if (!o.activeInHierarchy()) return "it is hidden (not active in the hierarchy)";
    if (!b.enabled()) return "its Button is disabled";
    if (!b.interactable) return "it is not interactable";
    return {};
}

// Vectors take X Y Z; pictures, clips and materials a name; the rest their text.
bool setValue(const TypeDesc& type, void* address, const Command& c) {
    // The flag says that numbers holds three components. It counts only for a vector target; other
    // types go on to the text forms below.
    if (c.flag && type.kind == Kind::Vec3) {
        *static_cast<Vec3*>(address) = Vec3{f(c.numbers[0]), f(c.numbers[1]), f(c.numbers[2])};
        return true;
    }
    // Tried before the general conversion, so that a type holding a name takes the text as it
    // stands.
    if (std::string* name = nameOf(type, address)) {
        *name = c.text;
        return true;
    }
    return valueFromText(type, address, c.text);
}

// Tests the point in the volume's own space, with the shape enlarged by a margin given in world
// units.
bool insideCollider(const GameObject& volume, const Collider& col, Vec3 point, float margin) {
    Vec3 local = volume.inverseTransformPoint(point) - col.center;
    Vec3 s = volume.localScale();
    // Dividing by the smallest scale gives the widest margin: 3 units at scale (0.5, 2, 2) become
    // 6 local units on every axis. The test therefore leans towards "inside". The 1e-3 floor
    // avoids dividing by zero on a flattened object.
    float grow = margin / std::max(1e-3f, std::min({std::abs(s.x), std::abs(s.y), std::abs(s.z)}));
    // The size is the full extent, hence the halves. A box 4 wide at scale 1 with a margin of 3
    // accepts points up to 5 from its centre.
    if (auto* box = dynamic_cast<const BoxCollider*>(&col))
        return std::abs(local.x) <= box->size.x / 2 + grow && std::abs(local.y) <= box->size.y / 2 + grow &&
               std::abs(local.z) <= box->size.z / 2 + grow;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&col)) return local.length() <= sphere->radius + grow;
    // Treated as an upright cylinder along local y, without rounded ends, which again errs towards
    // "inside".
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&col))
        return std::hypot(local.x, local.z) <= capsule->radius + grow && std::abs(local.y) <= capsule->height / 2 + grow;
    // Other collider shapes are not measured and count as containing the point, so they never
    // cause a distance warning.
    return true;
}

// Why the physics would not report this trigger contact, or empty when it might.
std::string unlikeThePhysics(const GameObject& self, const GameObject& volume) {
    // Disabled colliders are gathered too, so the message can tell "has no collider" from "is
    // disabled".
    std::vector<const Collider*> colliders;
    for (auto& comp : volume.components())
        if (auto* col = dynamic_cast<const Collider*>(comp.get())) colliders.push_back(col);
    if (colliders.empty()) return volume.path() + " has no collider";
    std::vector<const Collider*> enabled;
    for (auto* col : colliders)
        if (col->enabled()) enabled.push_back(col);
    if (enabled.empty()) return volume.path() + "'s collider is disabled";
    if (!volume.activeInHierarchy()) return volume.path() + " is inactive";
    // The vehicle's origin may sit a few metres from the part that touches.
    constexpr float kReach = 3.0f;
    // Being near one enabled collider is enough. Only the object's origin is tested, not its own
    // colliders.
    for (auto* col : enabled)
        if (insideCollider(volume, *col, self.position(), kReach)) return {};
    return self.path() + " is not in the volume " + volume.path();
}

} // namespace

bool HeadlessRunner::perform(const Command& c, std::string& problem) {
    GameObject* o = nullptr;
    // Commands without a path keep a null object. The cases below that use the object rely on
    // their command naming one.
    if (!c.path.empty()) {
        o = object(c.path, problem);
        if (!o) return false;
    }
    switch (c.op) {
        case Op::Press:
        case Op::Down:
        case Op::Up: {
            Button* b = o->getComponent<Button>().get();
            if (!b) {
                problem = c.path + " has no Button";
                return false;
            }
            // The result goes straight into problem, so an empty string there means the press may
            // go ahead.
            problem = unpressable(*o, *b);
            if (!problem.empty()) return false;
            // Press is a complete click. Down and Up are separate commands, so a button can be
            // held over the frames between them.
            if (c.op == Op::Press) b->click();
            else if (c.op == Op::Down) b->pressDown();
            else b->release();
            return true;
        }
        case Op::Slide: {
            Slider* sl = o->getComponent<Slider>().get();
            if (!sl) {
                problem = c.path + " has no Slider";
                return false;
            }
            if (!sl->slide(f(c.numbers[0]))) {
                problem = c.path + " cannot be moved (hidden, disabled or not interactable)";
                return false;
            }
            return true;
        }
        case Op::Call:
        case Op::StartSequence: {
            // The cast turns both a missing component and one that is not a Script into null, and
            // both give the same message.
            auto* s = dynamic_cast<Script*>(componentOf(*o, c.className));
            if (!s) {
                problem = c.path + " has no " + c.className;
                return false;
            }
            cw::Args arg;
            // The kinds and texts are parallel lists, and arguments are passed in their order. A
            // None entry adds nothing, so the call may get fewer arguments than there are entries.
            for (size_t i = 0; i < c.argKinds.size(); ++i) {
                const std::string& text = c.argTexts[i];
                switch (c.argKinds[i]) {
                    case ArgKind::None: break;
                    case ArgKind::Int: { int v = 0; parseInt(text, v); arg.emplace_back(v); break; }
                    case ArgKind::Float: { double v = 0; parseNumber(text, v); arg.emplace_back(f(v)); break; }
                    case ArgKind::String: arg.emplace_back(text); break;
                    case ArgKind::Object: {
                        // Looked up when the command runs, so the object must exist at that
                        // moment. If it does not, the command ends before the script is called.
                        GameObject* target = object(text, problem);
                        if (!target) return false;
                        arg.emplace_back(target->ref());
                        break;
                    }
                }
            }
            if (c.op == Op::Call) {
                if (s->callOperation(c.name, arg)) return true;
                problem = "the call was refused";
                return false;
            }
            // Only sequences need an active object; a plain call has already returned above and
            // works on an inactive one.
            if (!o->activeInHierarchy()) {
                problem = c.path + " is inactive: a timed sequence cannot start there";
                return false;
            }
            if (s->startRoutine(c.name, arg)) return true;
            problem = "the sequence did not start";
            return false;
        }
        case Op::KeyBack: services_.input.backKey = true; return true;
        case Op::Touch: {
            Touch t;
            t.fingerId = c.finger;
            t.phase = c.phase;
            t.position = Vec3{f(c.numbers[0]), f(c.numbers[1]), 0};
            t.deltaPosition = Vec3{f(c.numbers[2]), f(c.numbers[3]), 0};
            // One entry per finger, in finger order, as a device lists them.
            auto& touches = services_.input.touches;
            // Finds the first finger not below this one. With 0 and 2 down, finger 1 goes in
            // before 2. A finger already listed is replaced, so of two touch commands for it
            // before the same frame only the later counts.
            auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& x) { return x.fingerId >= c.finger; });
            if (it != touches.end() && it->fingerId == c.finger) *it = t;
            else touches.insert(it, t);
            return true;
        }
        case Op::Drive: {
            InputService& in = services_.input;
            in.throttle = f(c.numbers[0]);
            in.steer = f(c.numbers[1]);
            in.brake = f(c.numbers[2]);
            // Each drive replaces the earlier one and its timer. At 2 s, a drive for 1.5 s gets
            // the end time 3.5. Without a duration the end time has no meaning, which is why the
            // flag is kept beside it.
            driveTimed_ = c.hasSeconds;
            driveUntil_ = now() + c.seconds;
            return true;
        }
        case Op::Place: {
            o->setPosition(Vec3{f(c.numbers[0]), f(c.numbers[1]), f(c.numbers[2])});
            // The flag says a fourth number, the heading, was given. It replaces the whole
            // rotation, so pitch and roll go to zero; without it the object keeps the way it
            // faces.
            if (c.flag) o->setRotation(Quat::euler(0, f(c.numbers[3]), 0));
            // A placed vehicle starts at rest.
            if (Rigidbody* rb = o->getComponent<Rigidbody>().get()) {
                rb->velocity = Vec3{};
                rb->angularVelocity = Vec3{};
            }
            return true;
        }
        case Op::SetPref: {
            // Floats are read as double and then narrowed, the same path exactNumber checks when a
            // recording is written, so recorded keys come back bit for bit.
            if (c.prefType == PrefType::Int) { int v = 0; parseInt(c.argText, v); store_->setInt(c.text, v); }
            else if (c.prefType == PrefType::Float) { double v = 0; parseNumber(c.argText, v); store_->setFloat(c.text, f(v)); }
            else store_->setString(c.text, c.argText);
            return true;
        }
        case Op::DeletePref: store_->deleteKey(c.text); return true;
        case Op::SetStatic: {
            // Both lookups are used without a null test: the class and its static must be known to
            // the registry before the command runs.
            const StaticInfo* s = Registry::get().find(c.className)->staticField(c.name);
            if (setValue(*s->type, s->address, c)) return true;
            problem = "the value was refused";
            return false;
        }
        case Op::SetField: {
            Component* comp = componentOf(*o, c.className);
            if (!comp) {
                problem = c.path + " has no " + c.className;
                return false;
            }
            // Looked up on the class of the component that was found, and it must exist there,
            // since the result is used directly.
            const FieldInfo* field = comp->classInfo().field(c.name);
            if (!setValue(*field->type, field->address(comp), c)) {
                problem = "the value was refused";
                return false;
            }
            // Raw fields bypass the widgets' clamping; apply it as the setters would.
            if (auto* slider = dynamic_cast<Slider*>(comp)) slider->setValue(slider->value());
            if (auto* image = dynamic_cast<Image*>(comp)) image->setFillAmount(image->fillAmount());
            return true;
        }
        case Op::Activate: o->setActive(true); return true;
        case Op::Deactivate: o->setActive(false); return true;
        case Op::Contact: {
            GameObject* other = object(c.other, problem);
            if (!other) return false;
            // An inactive receiver refuses the command, while an unlikely volume only puts a
            // warning in the trace and the contact still goes out.
            if (!o->activeInHierarchy()) {
                problem = c.path + " is inactive: it gets no contacts";
                return false;
            }
            // Exit is not checked, since the object is normally outside by then. Collisions are
            // not checked either, as the test is about trigger volumes.
            if (c.text == "enter" || c.text == "stay") {
                std::string unlike = unlikeThePhysics(*o, *other);
                if (!unlike.empty()) trace_.line("scenario warning: " + c.source + ": " + unlike + "; delivered anyway");
            }
            // The first object is the receiver and the second is what it touched. Any kind other
            // than the three trigger words is sent as a collision.
            if (c.text == "enter") world_->sendTriggerEnter(o->ref(), other->ref());
            else if (c.text == "stay") world_->sendTriggerStay(o->ref(), other->ref());
            else if (c.text == "exit") world_->sendTriggerExit(o->ref(), other->ref());
            else world_->sendCollisionEnter(o->ref(), other->ref());
            return true;
        }
        case Op::Timescale: world_->time().timeScale = f(c.numbers[0]); return true;
        case Op::RamOk: services_.ads.ram_ok = c.flag; return true;
        case Op::Memory: services_.app.systemMemoryMB = c.integer; return true;
        default: return performMore(c, o, problem);
    }
}

// Shares perform's contract: the object is already resolved, and problem is set whenever the
// result is false.
bool HeadlessRunner::performMore(const Command& c, GameObject* o, std::string& problem) {
    switch (c.op) {
        case Op::Enable:
        case Op::Disable: {
            Component* comp = componentOf(*o, c.className);
            if (!comp) {
                problem = c.path + " has no " + c.className;
                return false;
            }
            // Switches this one component, whereas Activate and Deactivate switch the whole
            // object.
            comp->setEnabled(c.op == Op::Enable);
            return true;
        }
        case Op::SetAnimator: {
            Animator* a = o->getComponent<Animator>().get();
            if (!a) {
                problem = c.path + " has no Animator";
                return false;
            }
            a->setBool(c.text, c.flag);
            return true;
        }
        // Timing commands, Expect and Autoplay end up here, because they are not single actions on
        // the game.
        default: problem = "not a command"; return false;
    }
}

} // namespace cw::app
