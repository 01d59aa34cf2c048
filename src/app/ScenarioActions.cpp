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
    if (!o.activeInHierarchy()) return "it is hidden (not active in the hierarchy)";
    if (!b.enabled()) return "its Button is disabled";
    if (!b.interactable) return "it is not interactable";
    return {};
}

} // namespace

bool HeadlessRunner::perform(const Command& c, std::string& problem) {
    GameObject* o = nullptr;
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
            problem = unpressable(*o, *b);
            if (!problem.empty()) return false;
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
            auto* s = dynamic_cast<Script*>(componentOf(*o, c.className));
            if (!s) {
                problem = c.path + " has no " + c.className;
                return false;
            }
            cw::Args arg;
            for (size_t i = 0; i < c.argKinds.size(); ++i) {
                const std::string& text = c.argTexts[i];
                switch (c.argKinds[i]) {
                    case ArgKind::None: break;
                    case ArgKind::Int: { int v = 0; parseInt(text, v); arg.emplace_back(v); break; }
                    case ArgKind::Float: { double v = 0; parseNumber(text, v); arg.emplace_back(f(v)); break; }
                    case ArgKind::String: arg.emplace_back(text); break;
                    case ArgKind::Object: {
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
            t.phase = c.phase;
            t.position = Vec3{f(c.numbers[0]), f(c.numbers[1]), 0};
            t.deltaPosition = Vec3{f(c.numbers[2]), f(c.numbers[3]), 0};
            auto& touches = services_.input.touches;
            if (touches.empty()) touches.push_back(t);
            else touches[0] = t;
            return true;
        }
        case Op::Drive: {
            InputService& in = services_.input;
            in.throttle = f(c.numbers[0]);
            in.steer = f(c.numbers[1]);
            in.brake = f(c.numbers[2]);
            driveTimed_ = c.hasSeconds;
            driveUntil_ = now() + c.seconds;
            return true;
        }
        case Op::Place: {
            o->setPosition(Vec3{f(c.numbers[0]), f(c.numbers[1]), f(c.numbers[2])});
            if (c.flag) o->setRotation(Quat::euler(0, f(c.numbers[3]), 0));
            // A placed vehicle starts at rest.
            if (Rigidbody* rb = o->getComponent<Rigidbody>().get()) {
                rb->velocity = Vec3{};
                rb->angularVelocity = Vec3{};
            }
            return true;
        }
        case Op::SetPref: {
            if (c.prefType == PrefType::Int) { int v = 0; parseInt(c.argText, v); store_->setInt(c.text, v); }
            else if (c.prefType == PrefType::Float) { double v = 0; parseNumber(c.argText, v); store_->setFloat(c.text, f(v)); }
            else store_->setString(c.text, c.argText);
            return true;
        }
        case Op::DeletePref: store_->deleteKey(c.text); return true;
        case Op::SetStatic: {
            const StaticInfo* s = Registry::get().find(c.className)->staticField(c.name);
            if (valueFromText(*s->type, s->address, c.text)) return true;
            problem = "the value was refused";
            return false;
        }
        case Op::SetField: {
            Component* comp = componentOf(*o, c.className);
            if (!comp) {
                problem = c.path + " has no " + c.className;
                return false;
            }
            const FieldInfo* field = comp->classInfo().field(c.name);
            if (!valueFromText(*field->type, field->address(comp), c.text)) {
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
            if (!o->activeInHierarchy()) {
                problem = c.path + " is inactive: it gets no contacts";
                return false;
            }
            if (c.text == "enter") world_->sendTriggerEnter(o->ref(), other->ref());
            else if (c.text == "stay") world_->sendTriggerStay(o->ref(), other->ref());
            else if (c.text == "exit") world_->sendTriggerExit(o->ref(), other->ref());
            else world_->sendCollisionEnter(o->ref(), other->ref());
            return true;
        }
        case Op::Timescale: world_->time().timeScale = f(c.numbers[0]); return true;
        case Op::RamOk: services_.ads.ram_ok = c.flag; return true;
        case Op::Memory: services_.app.systemMemoryMB = c.integer; return true;
        default: problem = "not a command"; return false;
    }
}

} // namespace cw::app
