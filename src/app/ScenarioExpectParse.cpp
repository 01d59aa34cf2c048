/*
 * Turns the words after "expect" into an Expectation that the runner can check later.
 * parseExpectation takes the first word, looks it up in a table and lets the parser found there
 * read the remaining words in line order, filling just the fields its kind of check uses. Values,
 * class names and scene names are tested here, so a typing mistake is reported with its line
 * before anything runs. Errors leave through Args::fail, which the code relies on not to return.
 * Leftover words are not noticed here; the caller has to end the line.
 */
#include <functional>
#include <map>

#include "app/ScenarioSyntax.h"

namespace cw::scenario {

namespace {

// Used where a line gives no tolerance of its own; "timescale" and "volume" use it without
// offering a choice.
constexpr double kTolerance = 0.001;
// Ten times wider than the general tolerance, for positions only.
constexpr double kPositionTolerance = 0.01;
constexpr double kAngleTolerance = 0.5;  // degrees

// Gives the default only when the line has ended. A word that is there must be a number from 0 up;
// an explicit 0 asks for an exact match, apart from the rounding slack added by the check.
double tolerance(Args& a, double def) {
    if (!a.more()) return def;
    double t = a.number("TOL");
    if (t < 0) a.fail("TOL must not be negative");
    return t;
}

// Leaving hasCount false is what makes the check accept once or more. A written 0 is a real count
// and demands none.
void optionalCount(Args& a, Expectation& e) {
    if (!a.more()) return;
    e.count = a.integer("N");
    e.hasCount = true;
    if (e.count < 0) a.fail("N must not be negative");
}

// Separate declarators are evaluated from left to right, so the words are taken as X, Y, Z. As
// arguments of a function call their order would be unspecified.
Vec3 vec3(Args& a) {
    double x = a.number("X"), y = a.number("Y"), z = a.number("Z");
    return Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// The mandatory form of optionalCount: here a missing N is an error. The caller sets hasCount
// itself.
int count(Args& a) {
    int n = a.integer("N");
    if (n < 0) a.fail("N must not be negative");
    return n;
}

// Holds names to the same rule as the "scene" header, so an expectation cannot name a scene that
// the header would refuse.
std::string sceneName(Args& a) {
    std::string n = a.need("NAME").text;
    if (!isPlainSceneName(n)) a.fail("\"" + n + "\" is not a plain scene name");
    return n;
}

// The value a static or field should hold: X Y Z for a vector, else one word or
// text; numbers and vectors may take a tolerance.
void memberValue(Args& a, Expectation& e, const Member& m) {
    // The names come from the resolved member, not from the raw word, because the check looks them
    // up again in the registry.
    e.className = m.className;
    e.member = m.name;
    if (m.type->kind == Kind::Vec3) {
        e.isVector = true;
        e.point = vec3(a);
    } else {
        e.text = a.need("VALUE").text;
        // Without this test, text that cannot be read as the member's type would only show up
        // during the run, as a value that never matches.
        if (!textFits(*m.type, e.text)) a.fail("\"" + e.text + "\" is not a valid " + m.type->name);
    }
    // What follows the value can only be a tolerance. It is refused for types that are compared
    // exactly, where it would have no effect.
    if (a.more()) {
        if (m.type->kind != Kind::Vec3 && m.type->kind != Kind::Float)
            a.fail("a tolerance applies to float and vector values, not to a " + m.type->name);
        // The default of 0 is never used, since a word is known to follow. hasTolerance is needed
        // beside the number: with it a written 0 means exact, without it the check applies its own
        // default.
        e.tolerance = tolerance(a, 0);
        e.hasTolerance = true;
    }
}

// Reports a misspelt class at parse time; otherwise it would look like an object that lacks the
// component.
std::string className(Args& a) {
    std::string name = a.word("CLASS");
    if (!Registry::get().find(name)) a.fail("unknown class \"" + name + "\"");
    return name;
}

std::string quoted(Args& a, const char* what) { return a.need(what).text; }

// The word after the path decides what may follow: "played" needs a clip and may take a count,
// "paused" and "stopped" may take either or both, and "playing" and "silent" take nothing more.
void sound(Args& a, Expectation& e) {
    e.path = a.path("PATH");
    std::string w = a.word("played|paused|stopped|playing|silent");
    if (w == "played") {
        e.check = Check::SoundPlayed;
        e.text = quoted(a, "\"CLIP\"");
        optionalCount(a, e);
    } else if (w == "paused" || w == "stopped") {
        e.check = w == "paused" ? Check::SoundPaused : Check::SoundStopped;
        // The clip the source held then, when given (quoted, so it is not taken for N).
        if (a.nextQuoted()) {
            e.text = a.need("\"CLIP\"").text;
            e.flag = true;
        }
        optionalCount(a, e);
    } else if (w == "playing") {
        e.check = Check::SoundPlaying;
    } else if (w == "silent") {
        e.check = Check::SoundSilent;
    } else {
        a.fail("expected played, paused, stopped, playing or silent, not \"" + w + "\"");
    }
}

using ExpectParser = std::function<void(Args&, Expectation&)>;

// Builds the parser for expectations made of a path alone. The check is captured by value, because
// the returned function lives on in the table after this call has ended.
ExpectParser onPath(Check c) {
    return [c](Args& a, Expectation& e) { e.check = c; e.path = a.path("PATH"); };
}

// Built once, on the first call, and shared afterwards. A new expectation needs an entry here and
// a case in HeadlessRunner::check or checkMore. Each entry must read its words in the order they
// stand on the line, as Args hands them out one after the other.
const std::map<std::string, ExpectParser, std::less<>>& expectTable() {
    static const std::map<std::string, ExpectParser, std::less<>> table = {
        {"shown", onPath(Check::Shown)},
        {"hidden", onPath(Check::Hidden)},
        {"exists", onPath(Check::Exists)},
        {"gone", onPath(Check::Gone)},
        {"interactable", onPath(Check::Interactable)},
        {"not-interactable", onPath(Check::NotInteractable)},
        {"text", [](Args& a, Expectation& e) { e.check = Check::Text; e.path = a.path("PATH"); e.text = a.need("\"TEXT\"").text; }},
        {"slider", [](Args& a, Expectation& e) {
             e.check = Check::Slider; e.path = a.path("PATH"); e.value = a.number("VALUE"); e.tolerance = tolerance(a, kTolerance);
         }},
        {"fill", [](Args& a, Expectation& e) {
             e.check = Check::Fill; e.path = a.path("PATH"); e.value = a.number("VALUE"); e.tolerance = tolerance(a, kTolerance);
         }},
        {"pref", [](Args& a, Expectation& e) {
             // "absent" stands where the type would, so it is looked at before prefType gets to
             // read the word. The key follows and no value is expected.
             if (a.peekWord() == "absent") {
                 a.skip();
                 e.check = Check::PrefAbsent;
                 e.text = a.key();
                 return;
             }
             PrefType t = prefType(a);
             e.text = a.key();
             // The integer travels in the double e.value, which holds every 32-bit int exactly;
             // the check casts it back.
             if (t == PrefType::Int) { e.check = Check::PrefInt; e.value = a.integer("V"); }
             else if (t == PrefType::Float) { e.check = Check::PrefFloat; e.value = a.number("V"); e.tolerance = tolerance(a, kTolerance); }
             else { e.check = Check::PrefString; e.other = a.need("\"V\"").text; }
         }},
        {"log", [](Args& a, Expectation& e) { e.check = Check::Log; e.text = a.need("\"LINE\"").text; }},
        {"log-count", [](Args& a, Expectation& e) {
             // Unlike "ad" or "link", the count is required here, and 0 is allowed.
             e.check = Check::LogCount; e.text = a.need("\"LINE\"").text; e.count = count(a); e.hasCount = true;
         }},
        {"no-log", [](Args& a, Expectation& e) { e.check = Check::NoLog; e.text = a.need("\"LINE\"").text; }},
        {"warnings", [](Args& a, Expectation& e) { e.check = Check::Warnings; e.count = count(a); e.hasCount = true; }},
        {"no-warnings", [](Args&, Expectation& e) { e.check = Check::Warnings; e.count = 0; e.hasCount = true; }},
        {"errors", [](Args& a, Expectation& e) { e.check = Check::Errors; e.count = count(a); e.hasCount = true; }},
        {"no-errors", [](Args&, Expectation& e) { e.check = Check::Errors; e.count = 0; e.hasCount = true; }},
        {"ad", [](Args& a, Expectation& e) { e.check = Check::Ad; e.text = a.need("\"CALL\"").text; optionalCount(a, e); }},
        {"no-ad", [](Args& a, Expectation& e) { e.check = Check::NoAd; e.text = a.need("\"CALL\"").text; }},
        {"analytics", [](Args& a, Expectation& e) { e.check = Check::Analytics; e.text = a.need("\"EVENT\"").text; optionalCount(a, e); }},
        {"no-analytics", [](Args& a, Expectation& e) { e.check = Check::NoAnalytics; e.text = a.need("\"EVENT\"").text; }},
        {"scene", [](Args& a, Expectation& e) { e.check = Check::Scene; e.text = sceneName(a); }},
        {"requested", [](Args& a, Expectation& e) { e.check = Check::Requested; e.text = sceneName(a); }},
        {"static", [](Args& a, Expectation& e) {
             e.check = Check::Static;
             // The true asks for a static member, so no path is read. For "field" the path comes
             // first and the member is looked up as a non-static one.
             memberValue(a, e, member(a, true));
         }},
        {"field", [](Args& a, Expectation& e) {
             e.check = Check::Field;
             e.path = a.path("PATH");
             memberValue(a, e, member(a, false));
         }},
        {"timescale", [](Args& a, Expectation& e) { e.check = Check::Timescale; e.value = a.number("X"); e.tolerance = kTolerance; }},
        {"volume", [](Args& a, Expectation& e) { e.check = Check::Volume; e.value = a.number("X"); e.tolerance = kTolerance; }},
        {"position", [](Args& a, Expectation& e) {
             e.check = Check::Position;
             e.path = a.path("PATH");
             e.point = vec3(a);
             // The tolerance is the last word and optional, so it has to be read after the three
             // coordinates, or it would swallow one of them.
             e.tolerance = tolerance(a, kPositionTolerance);
         }},
        {"rotation", [](Args& a, Expectation& e) {
             e.check = Check::Rotation; e.path = a.path("PATH"); e.point = vec3(a); e.tolerance = tolerance(a, kAngleTolerance);
         }},
        {"scale", [](Args& a, Expectation& e) {
             e.check = Check::Scale; e.path = a.path("PATH"); e.point = vec3(a); e.tolerance = tolerance(a, kTolerance);
         }},
        {"sound", sound},
        {"clip", [](Args& a, Expectation& e) { e.check = Check::Clip; e.path = a.path("PATH"); e.text = quoted(a, "\"CLIP\""); }},
        {"picture", [](Args& a, Expectation& e) { e.check = Check::Picture; e.path = a.path("PATH"); e.text = quoted(a, "\"PICTURE\""); }},
        {"enabled", [](Args& a, Expectation& e) { e.check = Check::Enabled; e.path = a.path("PATH"); e.className = className(a); }},
        {"disabled", [](Args& a, Expectation& e) { e.check = Check::Disabled; e.path = a.path("PATH"); e.className = className(a); }},
        {"animator", [](Args& a, Expectation& e) {
             // e.text is the parameter and e.flag the wanted value; the state check below puts the
             // state name in the same text field.
             e.check = Check::AnimatorBool; e.path = a.path("PATH"); e.text = quoted(a, "\"PARAMETER\""); e.flag = a.boolean("true|false");
         }},
        {"animator-state", [](Args& a, Expectation& e) {
             e.check = Check::AnimatorState; e.path = a.path("PATH"); e.text = quoted(a, "\"STATE\"");
         }},
        {"control-scheme", [](Args& a, Expectation& e) {
             e.check = Check::ControlScheme;
             e.text = a.word("Buttons|Tilt|Wheel");
             // The spelling must be exact, as the check compares this text with the name of the
             // current scheme.
             if (e.text != "Buttons" && e.text != "Tilt" && e.text != "Wheel")
                 a.fail("the ControlScheme is Buttons, Tilt or Wheel, not \"" + e.text + "\"");
         }},
        {"quality", [](Args& a, Expectation& e) { e.check = Check::Quality; e.count = a.integer("N"); }},
        {"frame-rate", [](Args& a, Expectation& e) { e.check = Check::FrameRate; e.count = a.integer("N"); }},
        {"sleep-timeout", [](Args& a, Expectation& e) { e.check = Check::SleepTimeout; e.count = a.integer("N"); }},
        {"skybox", [](Args& a, Expectation& e) { e.check = Check::Skybox; e.text = quoted(a, "\"MATERIAL\""); }},
        {"vibrations", [](Args& a, Expectation& e) { e.check = Check::Vibrations; e.count = count(a); e.hasCount = true; }},
        {"link", [](Args& a, Expectation& e) { e.check = Check::Link; e.text = quoted(a, "\"URL\""); optionalCount(a, e); }},
        {"no-link", [](Args& a, Expectation& e) { e.check = Check::NoLink; e.text = quoted(a, "\"URL\""); }},
        {"quit", [](Args&, Expectation& e) { e.check = Check::Quit; }},
        {"no-quit", [](Args&, Expectation& e) { e.check = Check::NoQuit; }},
        {"not-requested", [](Args& a, Expectation& e) { e.check = Check::NotRequested; e.text = sceneName(a); }},
        {"speed", [](Args& a, Expectation& e) {
             // The path comes before "below" or "above", and the limit last, in km/h like the
             // speed it is compared with.
             e.path = a.path("PATH");
             std::string w = a.word("below|above");
             if (w == "below") e.check = Check::SpeedBelow;
             else if (w == "above") e.check = Check::SpeedAbove;
             else a.fail("expected below or above, not \"" + w + "\"");
             e.value = a.number("KMH");
         }},
        {"contact", [](Args& a, Expectation& e) {
             e.check = Check::Contact;
             e.contactKind = a.word("enter|stay|exit|collision");
             // These words are compared as text with the kind of each recorded contact. The
             // command that ends a contact is called "leave", yet the kind it produces is "exit".
             if (e.contactKind != "enter" && e.contactKind != "stay" && e.contactKind != "exit" && e.contactKind != "collision")
                 a.fail("contact kind must be enter, stay, exit or collision, not \"" + e.contactKind + "\"");
             e.path = a.path("PATH");
             e.other = a.path("OTHERPATH");
         }},
    };
    return table;
}

} // namespace

// Precondition: the word "expect" is already consumed and a trailing "within S" removed. The
// caller must still call a.end(), or surplus words would pass unseen.
Expectation parseExpectation(Args& a) {
    std::string what = a.word("WHAT (shown, text, pref, log, ...)");
    auto it = expectTable().find(what);
    // fail has to leave the function by throwing, since the line below dereferences the iterator
    // that was just found to be at the end.
    if (it == expectTable().end()) a.fail("unknown expectation \"" + what + "\"");
    Expectation e;
    it->second(a, e);
    return e;
}

} // namespace cw::scenario
