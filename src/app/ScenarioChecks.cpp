#include <algorithm>
#include <climits>
#include <cmath>

#include "app/HeadlessRunner.h"
#include "app/ScenarioSyntax.h"
#include "platform/Components.h"
#include "platform/Vehicle.h"
#include "state/PrefStore.h"

namespace cw::app {

using namespace cw::scenario;

namespace {

Outcome pass() { return {true, {}}; }
Outcome fail(std::string why) { return {false, std::move(why)}; }
Outcome near(double actual, double want, double tol, const std::string& what) {
    if (std::abs(actual - want) <= tol + 1e-9) return pass();
    return fail(what + " is " + formatNumber(actual));
}
Outcome counted(int n, const Expectation& e, const std::string& what) {
    if (e.hasCount ? n == e.count : n > 0) return pass();
    return fail(what + " " + std::to_string(n) + " time" + (n == 1 ? "" : "s"));
}

Outcome never(int n, const std::string& what) {
    if (n == 0) return pass();
    return fail(what + " " + std::to_string(n) + " time" + (n == 1 ? "" : "s"));
}

std::string inQuotes(const std::string& s) { return Token{s, true}.display(); }

// Plain values compare by value (floats to a small relative tolerance); others by text.
Outcome sameValue(const TypeDesc& type, const void* address, const std::string& want) {
    std::string actual = valueToText(type, address);
    bool same = false;
    switch (type.kind) {
        case Kind::Int: { int v = 0; same = valueFromText(type, &v, want) && *static_cast<const int*>(address) == v; break; }
        case Kind::Float: {
            float v = 0;
            float a = *static_cast<const float*>(address);
            same = valueFromText(type, &v, want) && std::abs(a - v) <= 1e-4f * std::max(1.0f, std::abs(v));
            break;
        }
        case Kind::Bool: { bool v = false; same = valueFromText(type, &v, want) && *static_cast<const bool*>(address) == v; break; }
        default: same = actual == want;
    }
    if (same) return pass();
    return fail("it is " + (type.kind == Kind::String ? inQuotes(actual) : actual));
}

// What the key holds, told apart by reading it with two different defaults.
std::string prefHolds(const PrefStore& s, const std::string& key) {
    if (!s.hasKey(key)) return "absent";
    if (s.getInt(key, INT_MIN) != INT_MIN || s.getInt(key, INT_MAX) != INT_MAX) return "int " + std::to_string(s.getInt(key));
    if (!std::isnan(s.getFloat(key, NAN))) return "float " + formatNumber(s.getFloat(key));
    return "string " + inQuotes(s.getString(key));
}

} // namespace

Outcome HeadlessRunner::check(const Expectation& e) {
    const RecordingLog& log = services_.log;
    std::string problem;
    GameObject* o = nullptr;
    bool needsObject = !e.path.empty() && e.check != Check::Gone && e.check != Check::Contact;
    if (needsObject) {
        o = object(e.path, problem);
        if (!o) return fail(problem);
    }
    switch (e.check) {
        case Check::Shown: return o->activeInHierarchy() ? pass() : fail("it is hidden");
        case Check::Hidden: return !o->activeInHierarchy() ? pass() : fail("it is shown");
        case Check::Exists: return pass();
        case Check::Gone: return world_->find(e.path) ? fail("it exists") : pass();
        case Check::Text: {
            Text* t = o->getComponent<Text>().get();
            if (!t) return fail(e.path + " has no Text");
            return t->text == e.text ? pass() : fail("the text is " + inQuotes(t->text));
        }
        case Check::Interactable:
        case Check::NotInteractable: {
            bool flag = false;
            if (Button* b = o->getComponent<Button>().get()) flag = b->interactable;
            else if (Slider* s = o->getComponent<Slider>().get()) flag = s->interactable;
            else if (Toggle* t = o->getComponent<Toggle>().get()) flag = t->interactable;
            else return fail(e.path + " has no Button, Slider or Toggle");
            bool want = e.check == Check::Interactable;
            return flag == want ? pass() : fail(flag ? "it is interactable" : "it is not interactable");
        }
        case Check::Slider: {
            Slider* s = o->getComponent<Slider>().get();
            if (!s) return fail(e.path + " has no Slider");
            return near(s->value(), e.value, e.tolerance, "the value");
        }
        case Check::Fill: {
            Image* i = o->getComponent<Image>().get();
            if (!i) return fail(e.path + " has no Image");
            return near(i->fillAmount(), e.value, e.tolerance, "the fill amount");
        }
        case Check::PrefInt:
        case Check::PrefFloat:
        case Check::PrefString: {
            std::string holds = prefHolds(*store_, e.text);
            std::string want = e.check == Check::PrefInt ? "int " + std::to_string(static_cast<long long>(e.value))
                             : e.check == Check::PrefFloat ? "float"
                                                           : "string " + inQuotes(e.other);
            if (e.check == Check::PrefFloat && holds.rfind("float ", 0) == 0)
                return near(store_->getFloat(e.text), e.value, e.tolerance, "it");
            if (holds == want) return pass();
            return fail(holds == "absent" ? "the key is absent" : "the key holds " + holds);
        }
        case Check::PrefAbsent: return store_->hasKey(e.text) ? fail("the key holds " + prefHolds(*store_, e.text)) : pass();
        case Check::Log: return log.contains(e.text) ? pass() : fail("not printed");
        case Check::LogCount: return counted(log.count(e.text), e, "printed");
        case Check::NoLog: return never(log.count(e.text), "printed");
        case Check::Warnings: return counted(log.warnings(), e, "warned");
        case Check::Errors: return counted(services_.log.errors(), e, "errors:");
        case Check::Ad: return counted(services_.ads.count(e.text), e, "called");
        case Check::NoAd: return never(services_.ads.count(e.text), "called");
        case Check::Analytics: return counted(services_.analytics.count(e.text), e, "logged");
        case Check::NoAnalytics:
            return never(services_.analytics.count(e.text), "logged");
        case Check::Scene: {
            const std::string& active = world_->scenes().activeName();
            return active == e.text ? pass() : fail("the scene is " + inQuotes(active));
        }
        case Check::Requested: {
            auto& r = world_->scenes().requests();
            return std::find(r.begin(), r.end(), e.text) != r.end() ? pass() : fail("no load of it was asked for");
        }
        case Check::Static: {
            const StaticInfo* s = Registry::get().find(e.className)->staticField(e.member);
            return sameValue(*s->type, s->address, e.text);
        }
        case Check::Field: {
            Component* c = componentOf(*o, e.className);
            if (!c) return fail(e.path + " has no " + e.className);
            const FieldInfo* f = c->classInfo().field(e.member);
            return sameValue(*f->type, f->address(c), e.text);
        }
        case Check::Timescale: return near(world_->time().timeScale, e.value, e.tolerance, "the time scale");
        case Check::Volume: return near(world_->services().audio.listenerVolume, e.value, e.tolerance, "the volume");
        case Check::Position: {
            Vec3 p = o->position();
            bool ok = std::abs(p.x - e.point.x) <= e.tolerance + 1e-6 && std::abs(p.y - e.point.y) <= e.tolerance + 1e-6 &&
                      std::abs(p.z - e.point.z) <= e.tolerance + 1e-6;
            if (ok) return pass();
            return fail("it is at " + formatNumber(p.x) + " " + formatNumber(p.y) + " " + formatNumber(p.z));
        }
        case Check::SpeedBelow:
        case Check::SpeedAbove: {
            VehicleController* v = o->getComponent<VehicleController>().get();
            if (!v) return fail(e.path + " has no VehicleController");
            bool ok = e.check == Check::SpeedBelow ? v->speed < e.value : v->speed > e.value;
            return ok ? pass() : fail("the speed is " + formatNumber(v->speed) + " km/h");
        }
        case Check::Contact: {
            auto matches = [](const std::string& want, const std::string& path, const std::string& name) {
                return want[0] == '/' ? want == path : want == name;
            };
            for (auto& c : contacts_)
                if (c.kind == e.contactKind && matches(e.path, c.selfPath, c.selfName) &&
                    matches(e.other, c.otherPath, c.otherName))
                    return pass();
            return fail("no such contact was reported");
        }
    }
    return fail("unknown expectation");
}

} // namespace cw::app
