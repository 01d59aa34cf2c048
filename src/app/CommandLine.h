#pragma once
// The `coachway` command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cw::app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool checkContent = false;
    bool fresh = false;
    bool verbose = false;  // window: the game's console prints reach the terminal too
    bool fxaa = false;     // window: FXAA instead of multisampling at High
    std::optional<std::string> scenario;
    std::optional<std::string> record;    // window session written as a scenario
    std::optional<std::string> scene;
    std::optional<double> seconds;
    std::optional<double> frame;
    std::optional<std::string> dataDir;
    std::optional<std::string> content;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> screenshot;
    std::optional<std::string> soundReport;  // window: what was heard, written at the end
    std::optional<std::string> autoplay;  // mode the driver plays
    std::optional<int> autoplayLevel;     // 1-based; none: every level
    bool keyboard = false;                // --keyboard: the driver works the keys, as a person would
    std::optional<int> quality;           // window: 0 Low, 1 Medium, 2 High instead of the game's setting
    std::optional<int> benchFrames;       // window: time this many frames, print the figures, quit
};

struct OptionInfo {
    const char* name;   // "--scenario"
    const char* value;  // "FILE", or empty for a flag
    const char* help;
};
const std::vector<OptionInfo>& optionTable();

// Accepts "--name value" and "--name=value". False with a message on bad input.
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
std::string helpText();

} // namespace cw::app
