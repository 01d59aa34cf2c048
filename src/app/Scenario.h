#pragma once
// Scenario files: timed commands and expectations that the headless runner
// plays against the game. Format: docs/scenarios.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Reflection.h"
#include "platform/Services.h"

namespace cw::scenario {

enum class Check {
    Shown, Hidden, Exists, Gone, Text, Interactable, NotInteractable, Slider, Fill,
    PrefInt, PrefFloat, PrefString, PrefAbsent, Log, LogCount, NoLog, Warnings, Errors,
    Ad, NoAd, Analytics, NoAnalytics, Scene, Requested, Static, Field, Timescale, Volume,
    Position, SpeedBelow, SpeedAbove, Contact,
    SoundPlayed, SoundPaused, SoundStopped, SoundPlaying, SoundSilent, Clip, Picture,
    Enabled, Disabled, AnimatorBool, AnimatorState, Rotation, Scale,
    ControlScheme, Quality, FrameRate, SleepTimeout, Skybox, Vibrations,
    Link, NoLink, Quit, NoQuit, NotRequested
};

struct Expectation {
    Check check = Check::Exists;
    std::string path, other;     // scene objects
    std::string text;            // text, key, log line, ad call, event, scene name, value
    std::string className, member;
    std::string contactKind;     // "enter", "stay", "exit", "collision"
    double value = 0;
    double tolerance = 0;
    Vec3 point;
    bool isVector = false;       // field or static compared as X Y Z
    bool hasTolerance = false;
    bool flag = false;           // animator parameter
    int count = 0;
    bool hasCount = false;
    std::string source;          // as written, for the trace
};

enum class Op {
    At, Wait, WaitUntil, Press, Down, Up, Slide, Call, StartSequence, KeyBack, Touch, Drive, Place,
    SetPref, DeletePref, SetStatic, SetField, Activate, Deactivate, Contact, Timescale,
    RamOk, Memory, Expect, Enable, Disable, SetAnimator, Autoplay,
    ExpectHeld  // `expect held ... for S`: `seconds` is the span
};

enum class PrefType { Int, Float, String };

struct Command {
    Op op = Op::Expect;
    int line = 0;
    std::string source;          // the line as written, without its comment
    std::string path, other;
    std::string className, name; // class and operation / sequence / field
    std::string text;            // key, value text, contact kind
    std::vector<ArgKind> argKinds;    // operation or sequence arguments, converted when it runs
    std::vector<std::string> argTexts;
    std::string argText;         // value of a saved key
    PrefType prefType = PrefType::Int;
    TouchPhase phase = TouchPhase::Began;
    std::vector<double> numbers;
    double seconds = 0;          // at, wait, within, drive ... for, expect held ... for
    bool hasSeconds = false;
    bool flag = false;
    int integer = 0;
    int finger = 0;              // touch: which finger
    Expectation expect;
};

struct Scenario {
    std::string fileName;        // as given, for messages
    std::optional<std::string> scene;
    int sceneLine = 0;
    std::optional<double> frame;
    std::optional<std::uint64_t> seed;
    bool storeFresh = false;
    std::optional<std::filesystem::path> content;  // resolved against the scenario's folder
    // `before ...` lines: saved keys, statics and the system memory set up
    // before the first scene is built.
    std::vector<Command> prelude;
    std::vector<Command> commands;
};

struct ParseResult {
    std::optional<Scenario> scenario;
    std::vector<std::string> errors;  // "file:line: message"
};

// Longest scenario time a file may ask for, so a typo cannot run for days.
inline constexpr double kMaxScenarioSeconds = 3600;
inline constexpr double kDefaultFrame = 0.02;
inline constexpr double kMinFrame = 0.001;
inline constexpr double kMaxFrame = 1.0 / 3.0;
// Most frames one run may step, so a tiny frame time cannot turn a long timeline
// into hours of stepping.
inline constexpr long long kMaxSteps = 2'000'000;
inline constexpr int kMaxFingers = 10;

// The line of the first command whose worst-case timeline (every `wait-until`
// taking its full `within`) passes kMaxSteps at this frame time; 0 when none does.
int stepLimitLine(const Scenario& sc, double frame);

ParseResult parseScenario(const std::string& text, const std::string& fileName,
                          const std::filesystem::path& baseDir);
// Reads and parses a scenario file; a missing, non-regular or oversized file is an error.
ParseResult loadScenario(const std::filesystem::path& file);

// A scene name as the build list holds it: no path separators, no "..", printable.
bool isPlainSceneName(const std::string& name);

} // namespace cw::scenario
