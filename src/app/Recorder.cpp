/*
 * Writes a session played in the window as scenario text that a headless run can replay frame for
 * frame. begin() writes the starting state and hooks into the input's playerAction. step() turns
 * real time into whole frames of kFrame: beforeFrame() writes the input a frame is about to see,
 * and afterFrame() settles it as a replay would. end() writes what the replay should finish with
 * and unhooks. Commands are placed by frames_, the number of frames already run, so recording
 * depends on step() being what advances the world.
 */
#include "app/Recorder.h"

#include <algorithm>
#include "platform/CharConv.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "app/ScenarioSyntax.h"
#include "platform/World.h"

namespace cw::app {

namespace fs = std::filesystem;

namespace {

// Scenario time of a frame count, short: frame times are round numbers of seconds.
std::string timeText(double t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6f", t);
    // 0.020000 becomes 0.02. The zeros stop at the point, so 10.000000 becomes "10." and then 10,
    // not 1.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// What a replay can write back: a printable key, and a value a line can hold.
bool writable(const std::string& key, const PrefStore::Value& v) {
    if (key.empty() || !scenario::printable(key)) return false;
    if (auto* s = std::get_if<std::string>(&v))
        return s->find('\r') == std::string::npos && s->find('\0') == std::string::npos;
    if (auto* f = std::get_if<float>(&v)) return std::isfinite(*f);
    return true;
}

std::string prefText(const std::string& key, const PrefStore::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return "int " + scenarioWord(key) + " " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + scenarioWord(key) + " " + exactNumber(*f);
    return "string " + scenarioWord(key) + " " + scenario::Token{std::get<std::string>(v), true}.display();
}

// True for input that afterFrame() will clear or settle: the back key, or a finger that has just
// begun, moved or lifted.
bool oneFrameInput(const InputService& in) {
    if (in.backKey) return true;
    return std::any_of(in.touches.begin(), in.touches.end(),
                       [](const Touch& t) { return t.phase != TouchPhase::Stationary; });
}

// NaN and infinities become 0. A NaN let through would differ from itself, and beforeFrame() would
// write a drive line every frame.
float clampUnit(float v, float lo) { return std::isfinite(v) ? std::clamp(v, lo, 1.0f) : 0.0f; }

} // namespace

std::string exactNumber(float v) {
    char buf[32];
    auto r = cw::toChars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    double back = 0;
    // The text is parsed the way a replay will parse it, to a double and then to a float, and is
    // kept only if the same float comes back.
    if (scenario::parseNumber(s, back) && static_cast<float>(back) == v) return s;
    // Read back as a double first, the shortest float text can round the other way.
    r = cw::toChars(buf, buf + sizeof buf, static_cast<double>(v));
    // The double's own text is longer but reads back to exactly this value: for 0.1f it would be
    // 0.10000000149011612 where the short form is 0.1.
    return std::string(buf, r.ptr);
}

std::string scenarioWord(const std::string& text) {
    // An empty word would vanish from the line and a leading # would start a comment, so both are
    // quoted. A # further in, as in a#b, does no harm.
    bool plain = !text.empty() && text[0] != '#' &&
                 text.find_first_of(" \t\"\\\n") == std::string::npos;
    return plain ? text : scenario::Token{text, true}.display();
}

std::unique_ptr<Recorder> Recorder::open(const fs::path& file, std::uint64_t seed, std::string& error) {
    // Empties an existing recording of the same name at once. Binary mode keeps line ends as a
    // bare \n on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    return std::unique_ptr<Recorder>(new Recorder(file, std::move(out), seed));
}

Recorder::Recorder(fs::path file, std::ofstream out, std::uint64_t seed)
    : file_(std::move(file)), out_(std::move(out)), seed_(seed) {}

Recorder::~Recorder() {
    // The callback holds this, so it must be taken out before the recorder is gone.
    if (input_) input_->playerAction = nullptr;
    if (!ended_) line("# the session ended before its last frame was checked");
}

void Recorder::line(const std::string& text) {
    // Flushed line by line: a session that crashes still leaves what led up to it.
    out_ << text << '\n';
    out_.flush();
}

// Writes the "at" line once per frame count, just before the first command that needs it; frames
// without input leave nothing in the file.
void Recorder::stamp() {
    if (stamped_ == frames_) return;
    line("at " + timeText(static_cast<double>(frames_) * kFrame));
    stamped_ = frames_;
}

void Recorder::begin(const std::string& firstScene, const PrefStore& store, InputService& input,
                     const AppService& app) {
    line("# A session played in the window, recorded by coachway --record.");
    line("# Replay: coachway --headless --scenario FILE --data-dir DIR");
    line("scene " + firstScene);
    line("frame " + timeText(kFrame));
    line("seed " + std::to_string(seed_));
    line("store fresh");
    line("before memory " + std::to_string(std::max(0, app.systemMemoryMB)));
    // The replay starts from a fresh store, so the saved keys are written out one by one below.
    // The copy lets end() tell which of them changed.
    keysAtStart_ = store.values();
    for (auto& [key, value] : keysAtStart_) {
        if (writable(key, value)) line("before pref " + prefText(key, value));
        else line("# saved key left out (it cannot be written in a replay): " + scenarioWord(key));
    }
    // Kept as a bare pointer, so the input service must live until end() or the destructor has let
    // go of it.
    input_ = &input;
    input.playerAction = [this](const char* what, const std::string& path, float value) { action(what, path, value); };
    // The replay starts on the first frame; the session does too.
    stamped_ = 1;
}

void Recorder::action(const char* what, const std::string& path, float value) {
    if (ended_) return;
    std::string verb = what;
    std::string text = verb + " " + scenarioWord(path);
    if (verb == "slide") {
        // The text compared below holds path and value, so the same value on another slider still
        // gets its line.
        text += " " + exactNumber(value);
        // A held slider reports every frame; a replay needs it once per value.
        if (text == lastSlide_) return;
        lastSlide_ = text;
    }
    stamp();
    line(text);
}

int Recorder::framesDue(double realSeconds, const InputService& input) {
    if (std::isfinite(realSeconds) && realSeconds > 0) pending_ += realSeconds;
    // Whole frames only: time for two and a half frames gives 2 and leaves half a frame for the
    // next call. The small addition keeps a frame that is due from being lost to rounding.
    int n = static_cast<int>(std::floor(pending_ / kFrame + 1e-9));
    if (n > kMaxCatchUp) {
        // After a long stall the backlog is dropped, so the session loses that time instead of
        // racing to catch up.
        n = kMaxCatchUp;
        pending_ = 0;
    } else {
        pending_ -= n * kFrame;
    }
    if (n == 0 && (frames_ == 0 || oneFrameInput(input))) {
        n = 1;
        pending_ -= kFrame;
    }
    return n;
}

void Recorder::touches(const InputService& input) {
    std::set<int> present;
    for (const Touch& t : input.touches) {
        present.insert(t.fingerId);
        // held_ is the list from the frame before, which is what the replay believes is down.
        auto held = std::find_if(held_.begin(), held_.end(), [&](const Touch& h) { return h.fingerId == t.fingerId; });
        std::string where = exactNumber(t.position.x) + " " + exactNumber(t.position.y);
        std::string finger = t.fingerId == 0 ? "" : " finger " + std::to_string(t.fingerId);
        if (t.fingerId < 0 || t.fingerId >= scenario::kMaxFingers) continue;
        switch (t.phase) {
            case TouchPhase::Began: stamp(); line("touch began " + where + finger); break;
            case TouchPhase::Moved:
                stamp();
                line("touch moved " + where + " " + exactNumber(t.deltaPosition.x) + " " +
                     exactNumber(t.deltaPosition.y) + finger);
                break;
            case TouchPhase::Stationary:
                // A finger the replay has not heard of, such as one still down after the first
                // frame's touches were cleared, is introduced as a new touch.
                if (held == held_.end()) {
                    stamp();
                    line("touch began " + where + finger);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: stamp(); line("touch ended " + where + finger); break;
        }
    }
    // A finger the replay still holds but the device no longer lists is lifted.
    for (const Touch& h : held_)
        if (!present.count(h.fingerId)) {
            stamp();
            line("touch ended " + exactNumber(h.position.x) + " " + exactNumber(h.position.y) +
                 (h.fingerId == 0 ? "" : " finger " + std::to_string(h.fingerId)));
        }
}

void Recorder::beforeFrame(InputService& input) {
    if (ended_) return;
    if (frames_ == 0) {
        // A replay's commands start after the first frame: so does the player.
        input.backKey = false;
        input.touches.clear();
        input.throttle = input.steer = input.brake = 0;
        return;
    }
    // The clamped values are put back into the input, so the session plays on exactly the numbers
    // the recording holds. Throttle and steer run from -1 to 1, brake from 0 to 1.
    float t = clampUnit(input.throttle, -1), s = clampUnit(input.steer, -1), b = clampUnit(input.brake, 0);
    input.throttle = t;
    input.steer = s;
    input.brake = b;
    // A drive line holds until the next one, so it is written only when a value changes.
    if (t != throttle_ || s != steer_ || b != brake_) {
        stamp();
        line("drive " + exactNumber(t) + " " + exactNumber(s) + " " + exactNumber(b));
        throttle_ = t;
        steer_ = s;
        brake_ = b;
    }
    if (input.backKey) {
        stamp();
        line("key back");
    }
    touches(input);
    // Replaced only after touches() has compared the old list with the new.
    held_ = input.touches;
}

void Recorder::afterFrame(InputService& input) {
    ++frames_;
    input.backKey = false;
    // Settles input the way HeadlessRunner::step() does, so session and replay enter the next
    // frame alike. held_ is settled too: a finger that ended would otherwise be missed next frame
    // and written as lifted twice.
    for (auto* list : {&input.touches, &held_}) {
        std::erase_if(*list, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (Touch& t : *list) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vec3{};
        }
    }
}

void Recorder::step(World& world, InputService& input, double realSeconds) {
    // When several frames are due, only the first sees the back key and the touch changes;
    // afterFrame() has settled them for the rest.
    for (int n = framesDue(realSeconds, input); n > 0; --n) {
        beforeFrame(input);
        world.step(kFrame);
        afterFrame(input);
    }
}

void Recorder::end(World& world, const PrefStore& store, const AppService& app) {
    if (ended_) return;
    // Puts the expectations at the time of the last frame run, so the replay has stepped just as
    // far when it checks them.
    stamp();
    line("# what the session ended with");
    line("expect scene " + world.scenes().activeName());
    const auto& now = store.values();
    for (auto& [key, value] : now) {
        auto was = keysAtStart_.find(key);
        // Keys that kept their starting value are left out; the loop after this one covers keys
        // that were deleted.
        if (was != keysAtStart_.end() && was->second == value) continue;
        if (writable(key, value)) line("expect pref " + prefText(key, value));
    }
    for (auto& [key, value] : keysAtStart_)
        if (!now.count(key) && writable(key, value)) line("expect pref absent " + scenarioWord(key));
    // Links are not listed: a long session lets its lists of calls go frame by frame.
    line(app.quitRequested ? "expect quit" : "expect no-quit");
    // From here on, actions and frames write nothing, and the destructor leaves out its note about
    // an unfinished session.
    ended_ = true;
    if (input_) input_->playerAction = nullptr;
    input_ = nullptr;
}

} // namespace cw::app
