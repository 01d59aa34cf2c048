#pragma once
// The `coachway` program: command line, content check, headless runs, and the
// hook through which the window build plugs in.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace cw {
class AudioService;
}

namespace cw::app {

// A saved "sound off" holds from the first frame of a session: the splash and loading music
// play for seconds before the main menu applies the saved settings.
void applySavedSoundSwitch(AudioService& audio);

// The window front end. It registers itself (from a static initialiser, hence the
// bool), and is used whenever --headless is not given.
using WindowRunner = std::function<int(const Options&)>;
bool setWindowRunner(WindowRunner runner);

struct RunnerConfig;

// Plays --scenario; `host` (the window) may add its audio and its drawing to the run.
int playScenario(const Options& o, std::ostream& out, std::ostream& err,
                 const std::function<void(RunnerConfig&)>& host = {});

// Exit codes: 0 fine, 1 a check failed, 2 bad input.
int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runMain(int argc, char** argv);

// Content folder: --content, else the scenario's header, else $COACHWAY_CONTENT,
// else the installed content beside the program, else the folder compiled in.
std::string contentDir(const Options& o, const std::string& fromScenario);
// PROGRAM/../share/coachway/content when it holds a build list, else `builtIn`.
std::filesystem::path installedContentDir(const std::filesystem::path& program, const std::filesystem::path& builtIn);

} // namespace cw::app
