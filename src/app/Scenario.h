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
    Position, SpeedBelow, SpeedAbove, Contact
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
    int count = 0;
    bool hasCount = false;
    std::string source;          // as written, for the trace
};

enum class Op {
    At, Wait, WaitUntil, Press, Down, Up, Slide, Call, StartSequence, KeyBack, Touch, Drive, Place,
    SetPref, DeletePref, SetStatic, SetField, Activate, Deactivate, Contact, Timescale,
    RamOk, Memory, Expect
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
    double seconds = 0;          // at, wait, within, drive ... for
    bool hasSeconds = false;
    bool flag = false;
    int integer = 0;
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
    std::vector<Command> commands;
};

struct ParseResult {
    std::optional<Scenario> scenario;
    std::vector<std::string> errors;  // "file:line: message"
};

// Longest scenario time a file may ask for, so a typo cannot run for days.
inline constexpr double kMaxScenarioSeconds = 3600;
inline constexpr double kDefaultFrame = 0.02;

ParseResult parseScenario(const std::string& text, const std::string& fileName,
                          const std::filesystem::path& baseDir);
// Reads and parses a scenario file; a missing, non-regular or oversized file is an error.
ParseResult loadScenario(const std::filesystem::path& file);

// A scene name as the build list holds it: no path separators, no "..", printable.
bool isPlainSceneName(const std::string& name);

} // namespace cw::scenario
