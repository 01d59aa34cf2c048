#pragma once
// The services scripts call. Each is an interface; the recording versions keep
// every call in order so tests and the headless runner can assert on them.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace cw {

// ---- log ----------------------------------------------------------------
enum class LogLevel { Print, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogService {
public:
    virtual ~LogService() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
    void print(std::string_view t) { write(LogLevel::Print, t); }
    void warn(std::string_view t) { write(LogLevel::Warning, t); }
    void error(std::string_view t) { write(LogLevel::Error, t); }
};

class RecordingLog : public LogService {
public:
    void write(LogLevel level, std::string_view text) override;
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text, LogLevel level = LogLevel::Print) const;
    int count(std::string_view text, LogLevel level = LogLevel::Print) const;
    int warnings() const;
    void clear() { lines_.clear(); }
    // Also copy each line to stderr (headless runner's trace).
    void setEcho(bool on) { echo_ = on; }

private:
    std::vector<LogLine> lines_;
    bool echo_ = false;
};

// ---- random -------------------------------------------------------------
// One seeded generator for every draw, so a run replays exactly.
class RandomService {
public:
    explicit RandomService(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    // Integer in [lo, hi); lo when the range is empty.
    int range(int lo, int hi);
    // Float in [lo, hi].
    float range(float lo, float hi);
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

// ---- app ----------------------------------------------------------------
class AppService {
public:
    virtual ~AppService() = default;
    int targetFrameRate = -1;
    int sleepTimeout = -2;  // -1: never sleep; -2: system setting
    int qualityLevel = 0;
    int systemMemoryMB = 4096;
    std::string identifier = "com.coachway.game";
    virtual void quit() { quitRequested = true; }
    virtual void openUrl(const std::string& url) { openedUrls.push_back(url); }
    virtual void vibrate() { ++vibrations; }
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    int vibrations = 0;
};

// ---- audio --------------------------------------------------------------
class AudioService {
public:
    virtual ~AudioService() = default;
    // The global listener volume (0 mutes everything).
    float listenerVolume = 1.0f;
    // Called by audio sources; the window build plays, the recorder records.
    virtual void played(const std::string& sourcePath, const std::string& clip, bool oneShot) {
        plays.push_back({sourcePath, clip, oneShot});
    }
    // Pauses and stops scripts asked for, with the clip the source held then.
    virtual void paused(const std::string& sourcePath, const std::string& clip) { pauses.push_back({sourcePath, clip, false}); }
    virtual void stopped(const std::string& sourcePath, const std::string& clip) { stops.push_back({sourcePath, clip, false}); }
    struct Play {
        std::string source, clip;
        bool oneShot;
    };
    std::vector<Play> plays;
    std::vector<Play> pauses, stops;
};

// ---- input --------------------------------------------------------------
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec3 position;       // screen pixels (x, y)
    Vec3 deltaPosition;  // movement since last frame
};

// Per-frame input. Hosts (window, runner, tests) fill it before each step.
class InputService {
public:
    virtual ~InputService() = default;
    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& touch(int i) const;
    bool backKeyDown() const { return backKey; }
    std::vector<Touch> touches;
    bool backKey = false;
    // Driving input for the player's vehicle (keys or scenario "drive").
    float throttle = 0, brake = 0, steer = 0;
    // Sees every press, release, click and slide a player makes on a widget
    // ("down", "up", "press", "slide"), as it takes effect; the window's recorder.
    std::function<void(const char* action, const std::string& path, float value)> playerAction;
};

// ---- ads ----------------------------------------------------------------
// The custom-width top-left banner is TopLeft with a width, so hiding TopLeft hides it.
enum class BannerPlace { Top, TopLeft, BottomLeftRect, TopRight, BottomRight };
const char* bannerPlaceName(BannerPlace p);

class AdsService {
public:
    virtual ~AdsService() = default;
    bool ram_ok = true;
    virtual void showInterstitial() { calls.push_back("interstitial"); }
    virtual void showBanner(BannerPlace p, int width = 0);
    virtual void hideBanner(BannerPlace p);
    virtual bool hasBanner(BannerPlace p) const;
    std::vector<std::string> calls;  // "interstitial", "show top-left 350", "hide top", ...
    int count(std::string_view call) const;

private:
    std::map<BannerPlace, bool> shown_;
};

// ---- analytics ----------------------------------------------------------
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void logEvent(const std::string& name) { events.push_back(name); }
    virtual void logEvent(const std::string& name, const std::string& param, int value) {
        events.push_back(name + " " + param + "=" + std::to_string(value));
    }
    virtual void logAppOpen() { events.push_back("app_open"); }
    // The launch dependency check. The answer comes on another thread; `post`
    // hands it to the main thread. The recording version answers `available`.
    virtual void checkDependencies(std::function<void(std::function<void()>)> post,
                                   std::function<void(bool available)> onResult);
    bool dependenciesAvailable = true;
    std::vector<std::string> events;
    int count(std::string_view event) const;
};

// Everything a world needs from its host.
struct Services {
    LogService& log;
    RandomService& random;
    AppService& app;
    AudioService& audio;
    InputService& input;
    AdsService& ads;
    AnalyticsService& analytics;
};

// A bundle of recording services, for tests and the headless runner.
struct RecordingServices {
    RecordingLog log;
    RandomService random{1};
    AppService app;
    AudioService audio;
    InputService input;
    AdsService ads;
    AnalyticsService analytics;
    Services services() { return Services{log, random, app, audio, input, ads, analytics}; }
};

} // namespace cw
