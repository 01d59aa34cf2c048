/*
 * Judges one parsed expectation against the state of a headless game run and answers with a pass
 * or with a text saying what was found instead. HeadlessRunner::check first resolves the object
 * named by the expectation's path, then switches on the kind of check; kinds it does not list go
 * on to checkMore with the same object pointer. The helpers before them turn comparisons of
 * numbers, counts, vectors and typed memory into an Outcome, so failure texts share one style. The
 * cases trust the expectation parser to have filled the fields that belong to each kind.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/HeadlessRunner.h"
#include "app/ScenarioSyntax.h"
#include "platform/Components.h"
#include "platform/Vehicle.h"
#if __has_include("platform/SceneLooks.h")
#include "platform/SceneLooks.h"
#endif
#include "state/PrefStore.h"

namespace cw::app {

using namespace cw::scenario;

namespace {

// A pass carries an empty reason; only a failure has text to show.
Outcome pass() { return {true, {}}; }
Outcome fail(std::string why) { return {false, std::move(why)}; }
// The extra 1e-9 absorbs binary rounding: 1.1 against 1 with tolerance 0.1 differs by a hair more
// than 0.1 and still passes. A NaN fails, because comparing with it is false.
Outcome near(double actual, double want, double tol, const std::string& what) {
    if (std::abs(actual - want) <= tol + 1e-9) return pass();
    return fail(what + " is " + formatNumber(actual));
}
// A given count must match exactly, so a count of 0 demands that it did not happen; without a
// count, once or more is enough. With a count of 2 and three calls the text reads "called 3
// times".
Outcome counted(int n, const Expectation& e, const std::string& what) {
    if (e.hasCount ? n == e.count : n > 0) return pass();
    return fail(what + " " + std::to_string(n) + " time" + (n == 1 ? "" : "s"));
}

// The strict opposite of counted without a count: a single occurrence fails, and the message tells
// how many there were.
Outcome never(int n, const std::string& what) {
    if (n == 0) return pass();
    return fail(what + " " + std::to_string(n) + " time" + (n == 1 ? "" : "s"));
}

// Goes through a quoted Token so that names in messages are written the same way as quoted words
// of a scenario line.
std::string inQuotes(const std::string& s) { return Token{s, true}.display(); }

std::string vecText(Vec3 v) { return formatNumber(v.x) + " " + formatNumber(v.y) + " " + formatNumber(v.z); }

// Each axis is tested on its own, so the tolerance describes a box rather than a sphere: with
// 0.01, being off by 0.01 on all three axes still passes. The slack is 1e-6 here, wider than in
// near, because the components are floats.
bool within(Vec3 a, Vec3 b, double tol) {
    return std::abs(a.x - b.x) <= tol + 1e-6 && std::abs(a.y - b.y) <= tol + 1e-6 && std::abs(a.z - b.z) <= tol + 1e-6;
}

// Plain values compare by value (floats to a small relative tolerance, or the one
// given); vectors by X Y Z; pictures, clips and materials by name; others by text.
Outcome sameValue(const TypeDesc& type, void* address, const Expectation& e) {
    // The expected value arrives as text and is converted by the type of the member, so one
    // expectation form serves members of different types.
    const std::string& want = e.text;
    if (type.kind == Kind::Vec3) {
        Vec3 v = *static_cast<const Vec3*>(address);
        return within(v, e.point, e.hasTolerance ? e.tolerance : 0.001) ? pass() : fail("it is " + vecText(v));
    }
    // A non-null name settles the comparison here; only types without one reach the switch below.
    if (const std::string* name = nameOf(type, address))
        return *name == want ? pass() : fail("it is " + inQuotes(*name));
    std::string actual = valueToText(type, address);
    bool same = false;
    switch (type.kind) {
        // Wanted text that does not convert leaves same false, so the check fails instead of
        // comparing with the 0 that v started as.
        case Kind::Int: { int v = 0; same = valueFromText(type, &v, want) && *static_cast<const int*>(address) == v; break; }
        case Kind::Float: {
            float v = 0;
            float a = *static_cast<const float*>(address);
            same = valueFromText(type, &v, want);
            // A given tolerance is absolute. The default grows with the wanted value but never
            // drops below 1e-4: wanting 2000 allows 0.2, wanting 0.5 allows 0.0001.
            double tol = e.hasTolerance ? e.tolerance + 1e-9 : 1e-4 * std::max(1.0f, std::abs(v));
            same = same && std::abs(static_cast<double>(a) - v) <= tol;
            break;
        }
        case Kind::Bool: { bool v = false; same = valueFromText(type, &v, want) && *static_cast<const bool*>(address) == v; break; }
        default: same = actual == want;
    }
    // The failure text shows the actual value, and quotes strings so that an empty one or trailing
    // spaces can be seen.
    if (same) return pass();
    return fail("it is " + (type.kind == Kind::String ? inQuotes(actual) : actual));
}

// Plays are attributed by the path text of their source. A null clip means that the clip does not
// matter.
int countPlays(const std::vector<AudioService::Play>& list, const std::string& source, const std::string* clip) {
    int n = 0;
    for (auto& p : list)
        if (p.source == source && (!clip || p.clip == *clip)) ++n;
    return n;
}

// The words must match those the "control-scheme" expectation accepts, since the check compares
// text. A value outside the enum gives "?", which equals none of them.
const char* schemeName(ControlScheme s) {
    switch (s) {
        case ControlScheme::Buttons: return "Buttons";
        case ControlScheme::Tilt: return "Tilt";
        case ControlScheme::Wheel: return "Wheel";
    }
    return "?";
}

Outcome sameInt(int actual, int want, const std::string& what) {
    return actual == want ? pass() : fail(what + " is " + std::to_string(actual));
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
    // For Gone a missing object is the success case, and for Contact the path is a pattern matched
    // against recorded contacts, so neither may fail on the lookup. Checks without a path leave o
    // null, which means that a case using o must belong to an expectation whose parser reads a
    // path.
    bool needsObject = !e.path.empty() && e.check != Check::Gone && e.check != Check::Contact;
    if (needsObject) {
        o = object(e.path, problem);
        if (!o) return fail(problem);
    }
    switch (e.check) {
        case Check::Shown: return o->activeInHierarchy() ? pass() : fail("it is hidden");
        case Check::Hidden: return !o->activeInHierarchy() ? pass() : fail("it is shown");
        // The lookup above has already failed if the object was not found, so nothing is left to
        // test.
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
            // The first component found in the order Button, Slider, Toggle decides; the others
            // are not looked at.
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
            // Type and value are compared together as one tagged text, so a key holding the right
            // number under another type fails, and the message shows what it really holds.
            std::string holds = prefHolds(*store_, e.text);
            // The cast drops the decimals that to_string would print for a double, giving "int 3"
            // rather than "int 3.000000".
            std::string want = e.check == Check::PrefInt ? "int " + std::to_string(static_cast<long long>(e.value))
                             : e.check == Check::PrefFloat ? "float"
                                                           : "string " + inQuotes(e.other);
            // Only a key that really holds a float gets the tolerance. For another type, want is
            // the bare word "float", which equals no tagged value, so control falls through to the
            // failure text below.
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
            // Searches the whole list of requests, including those of the start-up, which
            // NotRequested skips.
            auto& r = world_->scenes().requests();
            return std::find(r.begin(), r.end(), e.text) != r.end() ? pass() : fail("no load of it was asked for");
        }
        case Check::Static: {
            // Class and static field are dereferenced untested, so the expectation must carry
            // names that were resolved against the registry when its line was parsed.
            const StaticInfo* s = Registry::get().find(e.className)->staticField(e.member);
            return sameValue(*s->type, s->address, e);
        }
        case Check::Field: {
            Component* c = componentOf(*o, e.className);
            if (!c) return fail(e.path + " has no " + e.className);
            // The field is looked up in the component's own class info and its address taken from
            // this instance, so the result is the live value of this one object.
            const FieldInfo* f = c->classInfo().field(e.member);
            return sameValue(*f->type, f->address(c), e);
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
            // Both comparisons are strict: at exactly 60 km/h, "below 60" and "above 60" both
            // fail.
            bool ok = e.check == Check::SpeedBelow ? v->speed < e.value : v->speed > e.value;
            return ok ? pass() : fail("the speed is " + formatNumber(v->speed) + " km/h");
        }
        case Check::Contact: {
            // A pattern starting with a slash must equal the full path; otherwise it is compared
            // with the bare name, and then fits any object so called. An empty pattern is harmless
            // here, as reading its first character gives a null character.
            auto matches = [](const std::string& want, const std::string& path, const std::string& name) {
                return want[0] == '/' ? want == path : want == name;
            };
            // One matching record is enough, however long ago it was added. Self and other are not
            // interchangeable: a contact recorded with the two objects the other way round does
            // not count.
            for (auto& c : contacts_)
                if (c.kind == e.contactKind && matches(e.path, c.selfPath, c.selfName) &&
                    matches(e.other, c.otherPath, c.otherName))
                    return pass();
            return fail("no such contact was reported");
        }
        // A kind handled in neither switch ends as "unknown expectation" in checkMore, so a new
        // Check needs a case in one of the two.
        default: return checkMore(e, o);
    }
}

// Continues the switch of check and takes the object it resolved; o is null for expectations
// without a path, such as quality or quit.
Outcome HeadlessRunner::checkMore(const Expectation& e, GameObject* o) {
    AppService& app = services_.app;
    switch (e.check) {
        case Check::SoundPlayed:
        case Check::SoundPaused:
        case Check::SoundStopped: {
            const AudioService& audio = services_.audio;
            const std::string source = o->path();
            // "played" always names a clip. For "paused" and "stopped" the clip is optional, and
            // e.flag tells whether one was given; without it pauses or stops of any clip on this
            // source are counted.
            const std::string* clip = e.check == Check::SoundPlayed || e.flag ? &e.text : nullptr;
            int n = e.check == Check::SoundPlayed ? countPlays(audio.plays, source, clip)
                  : e.check == Check::SoundPaused ? countPlays(audio.pauses, source, clip)
                                                  : countPlays(audio.stops, source, clip);
            return counted(n, e, e.check == Check::SoundPlayed ? "played" : e.check == Check::SoundPaused ? "paused" : "stopped");
        }
        case Check::SoundPlaying:
        case Check::SoundSilent: {
            AudioSource* a = o->getComponent<AudioSource>().get();
            if (!a) return fail(e.path + " has no AudioSource");
            // A paused source does not count as playing, so "silent" accepts both a paused and a
            // stopped one.
            bool playing = a->isPlaying() && !a->isPaused();
            if (playing == (e.check == Check::SoundPlaying)) return pass();
            return fail(playing ? "it is playing " + inQuotes(a->clip.name) : a->isPaused() ? "it is paused" : "it is not playing");
        }
        case Check::Clip: {
            AudioSource* a = o->getComponent<AudioSource>().get();
            if (!a) return fail(e.path + " has no AudioSource");
            return a->clip.name == e.text ? pass() : fail("the clip is " + inQuotes(a->clip.name));
        }
        case Check::Picture: {
            Image* i = o->getComponent<Image>().get();
            if (!i) return fail(e.path + " has no Image");
            return i->sprite.name == e.text ? pass() : fail("the picture is " + inQuotes(i->sprite.name));
        }
        case Check::Enabled:
        case Check::Disabled: {
            Component* c = componentOf(*o, e.className);
            if (!c) return fail(e.path + " has no " + e.className);
            if (c->enabled() == (e.check == Check::Enabled)) return pass();
            return fail(c->enabled() ? "it is enabled" : "it is disabled");
        }
        case Check::AnimatorBool:
        case Check::AnimatorState: {
            Animator* a = o->getComponent<Animator>().get();
            if (!a) return fail(e.path + " has no Animator");
            // Both animator checks share the lookup above; e.text is the state name for one and
            // the parameter name for the other.
            if (e.check == Check::AnimatorState)
                return a->state() == e.text ? pass() : fail("the state is " + inQuotes(a->state()));
            bool v = a->getBool(e.text);
            return v == e.flag ? pass() : fail(inQuotes(e.text) + " is " + (v ? "true" : "false"));
        }
        case Check::Rotation: {
            // Compared as rotations: several angle triples name the same one.
            float apart = angleBetween(o->rotation(), Quat::euler(e.point));
            if (apart <= e.tolerance + 1e-4) return pass();
            return fail("it is rotated " + vecText(o->eulerAngles()));
        }
        case Check::Scale: {
            Vec3 s = o->localScale();
            return within(s, e.point, e.tolerance) ? pass() : fail("its scale is " + vecText(s));
        }
        case Check::ControlScheme: {
            const char* now = schemeName(VehicleSettings::controlScheme);
            return e.text == now ? pass() : fail(std::string("the ControlScheme is ") + now);
        }
        // Here and in the next two cases e.count is the wanted value itself, not a number of
        // occurrences, and hasCount plays no part.
        case Check::Quality: return sameInt(app.qualityLevel, e.count, "the quality level");
        case Check::FrameRate: return sameInt(app.targetFrameRate, e.count, "the frame-rate target");
        case Check::SleepTimeout: return sameInt(app.sleepTimeout, e.count, "the sleep time-out");
        // The expectation parses in every build, but without the SceneLooks header there is
        // nothing to compare with, so it fails with a reason instead of passing unnoticed.
        case Check::Skybox: {
#if __has_include("platform/SceneLooks.h")
            const std::string& sky = world_->scenes().looks().skybox.name;
            return sky == e.text ? pass() : fail("the skybox is " + inQuotes(sky));
#else
            return fail("this build keeps no skybox");
#endif
        }
        case Check::Vibrations: return counted(app.vibrations, e, "vibrated");
        case Check::Link:
        case Check::NoLink: {
            // Addresses are compared as whole strings, so a differing trailing slash makes another
            // link.
            int n = static_cast<int>(std::count(app.openedUrls.begin(), app.openedUrls.end(), e.text));
            return e.check == Check::Link ? counted(n, e, "opened") : never(n, "opened");
        }
        case Check::Quit: return app.quitRequested ? pass() : fail("no quit was requested");
        case Check::NoQuit: return app.quitRequested ? fail("a quit was requested") : pass();
        case Check::NotRequested: {
            // The start-up load is the runner's, not the game's.
            auto& r = world_->scenes().requests();
            int n = 0;
            // startRequests_ is the index of the first request that counts. Each comparison adds 0
            // or 1, so n is the number of loads of that scene from there on.
            for (size_t i = startRequests_; i < r.size(); ++i) n += r[i] == e.text;
            return never(n, "asked for");
        }
        default: return fail("unknown expectation");
    }
}

} // namespace cw::app
