/*
 * Turns the command-line arguments into Options and writes the help text, both from one table of
 * options. The parser takes one argument at a time: it looks the name up, refuses repeats, fetches
 * the value if the table asks for one, then checks and stores it. Only after the last argument
 * does it test which options go together, since they may come in any order. The first problem ends
 * the parse with false and a message, and what was stored until then stays in the Options, so a
 * caller should use them only after true.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <set>
#include <sstream>

#include "app/Scenario.h"
#include "app/ScenarioSyntax.h"

namespace cw::app {

// An empty second field marks an option without a value; the parser and the help both go by it. A
// new option needs a row here and also a branch in parseCommandLine. Without the branch, one that
// takes a value would fall through to the last `else` and be stored as the content folder.
const std::vector<OptionInfo>& optionTable() {
    static const std::vector<OptionInfo> table = {
        {"--headless", "", "run without a window (the scenario runner and scene runs)"},
        {"--scenario", "FILE", "play a scenario file and check its expectations (with --headless)"},
        {"--record", "FILE", "window: write the session played as a scenario FILE that replays\n"
                             "headless to the same end (docs/scenarios.md)"},
        {"--scene", "NAME", "the scene to start in (default: the scenario's, else the first\n"
                            "of the build list)"},
        {"--seconds", "S", "without a scenario: run the scene until S seconds of game time\n"
                           "(default 0: its first frame only)"},
        {"--frame", "S", "fixed frame time in seconds (default: the scenario's, else 0.02)"},
        {"--data-dir", "DIR", "folder of the saved-progress file (default: $COACHWAY_DATA_DIR,\n"
                              "else $XDG_DATA_HOME/coachway, else ~/.local/share/coachway)"},
        {"--content", "DIR", "content folder (default: the scenario's content header,\n"
                             "else $COACHWAY_CONTENT, else the installed content beside the\n"
                             "program (../share/coachway/content), else the built-in folder)"},
        {"--seed", "N", "seed of the random generator (default: the scenario's, else 1)"},
        {"--fresh", "", "remove the saved-progress file in the data folder before starting"},
        {"--verbose", "", "window: show the game's console prints on the terminal\n"
                          "(otherwise only warnings and errors)"},
        {"--screenshot", "FILE", "window: after --seconds S of play (or at the end of --scenario),\n"
                                 "save the picture as PNG and quit"},
        {"--sound-report", "FILE", "window: mix the sound on the game's clock (no device) and write\n"
                                   "what was heard to FILE when the window closes: each sound's\n"
                                   "starts, loudest and audible stretches, the output's peak and\n"
                                   "clipped samples, the scenes and listener volume over time"},
        {"--autoplay", "MODE", "the driver plays MODE's LEVEL (or all), given after MODE:\n"
                               "pickup, free, offroad, mode3, city, maze, parking, route;\n"
                               "MODE all: every level of every mode (headless); --seed N\n"
                               "makes the driver a little late and unsteady"},
        {"--keyboard", "MODE", "as --autoplay MODE [LEVEL|all], with a driver that plays like a\n"
                               "person at a keyboard: W, A, S, D held at least 0.1 s, a quarter\n"
                               "of a second late, seeing as far as the chase camera"},
        {"--bench-frames", "N", "window: time N frames of the scene (or of the autoplayed level)\n"
                                "and print the median and 99th percentile frame time"},
        {"--quality", "LEVEL", "window: draw at Low, Medium or High instead of the game's own\n"
                               "quality setting (for measuring and reference pictures)"},
        {"--fxaa", "", "window: antialias High with FXAA, as where the framebuffer has no\n"
                       "multisampling (for checking that path)"},
        {"--check-content", "", "validate every scene of the build list and print every error"},
        {"--version", "", "print the version and quit"},
        {"--help", "", "show this help (also -h)"},
    };
    return table;
}

std::string helpText() {
    std::ostringstream out;
    out << "Usage: coachway [OPTIONS]\n"
           "       coachway --headless --scenario FILE [--data-dir DIR] [--content DIR] [--seed N] [--fresh]\n"
           "       coachway --record FILE [--scene NAME] [--data-dir DIR] [--seed N] [--fresh]\n"
           "       coachway --headless --scene NAME --seconds S\n"
           "       coachway --check-content [--content DIR]\n"
           "       coachway [--headless] --autoplay MODE [LEVEL|all] [--seed N]\n"
           "       coachway --headless --autoplay all [--seed N]\n"
           "       coachway [--headless] --keyboard MODE [LEVEL|all] [--seed N]\n"
           "       coachway --bench-frames N (--scene NAME | --autoplay MODE LEVEL)\n\n"
           "Options (each at most once):\n";
    for (const OptionInfo& o : optionTable()) {
        // Descriptions start at column 22. "  --headless" is 12 characters and gets 10 spaces; "
        // --sound-report FILE" is 21 and gets one. A longer left side would still get one space,
        // but push its first line out of the column.
        std::string left = std::string("  ") + o.name + (*o.value ? std::string(" ") + o.value : "");
        out << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ');
        // A line break inside a description is followed by 22 spaces, so the table can break its
        // texts without knowing the column.
        for (const char* c = o.help; *c; ++c) out << (*c == '\n' ? std::string("\n") + std::string(22, ' ') : std::string(1, *c));
        out << '\n';
    }
    out << "\nExit status: 0 every expectation held, 1 an expectation or command failed (or content\n"
           "errors were found), 2 bad input (command line, scenario file, content folder).\n"
           "Scenario format: docs/scenarios.md.\n";
    return out.str();
}

namespace {

// Names must match in full, abbreviations are not accepted. The result points into the static
// table and is null for an unknown name.
const OptionInfo* findOption(const std::string& name) {
    for (const OptionInfo& o : optionTable())
        if (name == o.name) return &o;
    return nullptr;
}

// Both bounds are allowed values. When the number is out of range, `out` already holds it, so
// callers pass a local and copy it into the Options only after true.
bool number(const std::string& opt, const std::string& text, double lo, double hi, double& out, std::string& error) {
    if (!scenario::parseNumber(text, out) || out < lo || out > hi) {
        error = opt + ": \"" + text + "\" is not a number from " + scenario::formatNumber(lo) + " to " +
                scenario::formatNumber(hi);
        return false;
    }
    return true;
}

// The check shared by the options that take free text. It also catches the empty value left by an
// argument such as "--record=".
bool text(const std::string& opt, const std::string& value, std::string& error) {
    if (value.empty() || !scenario::printable(value)) {
        error = opt + ": the value must be printable and not empty";
        return false;
    }
    return true;
}

} // namespace

// `args` must not include the program's name, since the first entry is already read as an option.
bool parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Done before the lookup, so that -h needs no row of its own and "-h --help" counts as
        // given twice.
        if (name == "-h") name = "--help";
        // Splits at the first '=' only: "--record=a=b" gives the name "--record" and the value
        // "a=b". The flag is needed besides the value, because "--scene=" has an empty value and
        // still must not take the next argument as its own.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const OptionInfo* info = findOption(name);
        if (!info) {
            // Anything with a leading dash is called an option, and a bare word an argument. A
            // level after --autoplay never gets here, as that branch takes it along.
            error = name.rfind("-", 0) == 0 ? "unknown option " + name : "unexpected argument \"" + name + "\"";
            return false;
        }
        // The last of two values would win without a word.
        if (!given.insert(info->name).second) {
            error = std::string(info->name) + " is given twice";
            return false;
        }
        bool takesValue = *info->value != '\0';
        if (!takesValue && inlineValue) {
            error = name + " takes no value";
            return false;
        }
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value (" + info->value + ")";
                return false;
            }
            // The next argument is the value whatever it begins with: "--seed --fresh" tries
            // "--fresh" as the seed and fails there. Moving `i` on keeps the loop from reading it
            // again as an option.
            value = args[++i];
        }
        if (name == "--headless") o.headless = true;
        else if (name == "--fresh") o.fresh = true;
        else if (name == "--verbose") o.verbose = true;
        else if (name == "--fxaa") o.fxaa = true;
        else if (name == "--check-content") o.checkContent = true;
        else if (name == "--help") o.help = true;
        else if (name == "--version") o.version = true;
        else if (name == "--seconds" || name == "--frame") {
            double v = 0;
            bool isFrame = name == "--frame";
            // The two options differ only in range and target. A frame must be from 0.001 s to a
            // third of a second, so it is never zero and time moves on with each frame, while
            // --seconds may be 0.
            if (!number(name, value, isFrame ? 0.001 : 0, isFrame ? 1.0 / 3.0 : scenario::kMaxScenarioSeconds, v, error))
                return false;
            (isFrame ? o.frame : o.seconds) = v;
        } else if (name == "--bench-frames") {
            double v = 0;
            if (!number(name, value, 1, 100000, v, error)) return false;
            // The range was checked first, so the cast to int can't overflow. A fraction is lost
            // in the cast and shows as a difference: 2.5 becomes 2 and is refused.
            if (v != static_cast<double>(static_cast<int>(v))) {
                error = "--bench-frames: \"" + value + "\" is not a whole number";
                return false;
            }
            o.benchFrames = static_cast<int>(v);
        } else if (name == "--seed") {
            std::uint64_t v = 0;
            // Read as an integer, not through `number`, because a double can't hold every 64-bit
            // value exactly. from_chars takes no sign for an unsigned type and reports overflow in
            // `ec`. It stops at the first character that is not a digit, so "12x" is caught by
            // comparing `p` with the end.
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            if (value.empty() || ec != std::errc() || p != value.data() + value.size()) {
                error = "--seed: \"" + value + "\" is not a whole number from 0";
                return false;
            }
            o.seed = v;
        } else {
            // Every option left at this point takes text. A scene name has to pass a stricter test
            // on top of this one.
            if (!text(name, value, error)) return false;
            if (name == "--scene" && !scenario::isPlainSceneName(value)) {
                error = "--scene: \"" + value + "\" is not a plain scene name";
                return false;
            }
            if (name == "--scenario") o.scenario = value;
            else if (name == "--record") o.record = value;
            else if (name == "--scene") o.scene = value;
            else if (name == "--data-dir") o.dataDir = value;
            else if (name == "--screenshot") o.screenshot = value;
            else if (name == "--sound-report") o.soundReport = value;
            else if (name == "--quality") {
                static const char* const levels[] = {"low", "medium", "high"};
                std::string l;
                // Lower-cased by hand for ASCII letters, so the result does not depend on the
                // locale. "HIGH" becomes "high" and is stored as its index, 2.
                for (char c : value) l += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                for (int k = 0; k < 3; ++k)
                    if (l == levels[k]) o.quality = k;
                if (!o.quality) {
                    error = "--quality: \"" + value + "\" is not Low, Medium or High";
                    return false;
                }
            }
            else if (name == "--autoplay" || name == "--keyboard") {
                // The mode's name is not checked here; runAutoplay looks it up. --keyboard fills
                // the same field and differs only in the driver it asks for, so the rules for
                // --autoplay further down hold for it too.
                o.autoplay = value;
                o.keyboard = name == "--keyboard";
                // The level is an optional second value, taken when the next argument has no
                // leading dash. In "--autoplay city 3 --seed 5" the 3 is the level; in "--autoplay
                // city --seed 5" there is none.
                if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) {
                    const std::string& level = args[++i];
                    int n = 0;
                    auto [p, ec] = std::from_chars(level.data(), level.data() + level.size(), n);
                    // "0" parses but fails `n < 1`, and "3x" leaves `p` short of the end. "all"
                    // leaves the level unset, just as if it had not been given.
                    if (level != "all" && (ec != std::errc() || p != level.data() + level.size() || n < 1)) {
                        error = name + ": \"" + level + "\" is not a level (a whole number from 1, or all)";
                        return false;
                    }
                    if (level != "all") o.autoplayLevel = n;
                }
            }
            else o.content = value;
        }
    }
    // From here on, pairs of options are checked. Only the first conflict found is reported.
    if (o.record && (o.headless || o.scenario || o.autoplay || o.checkContent)) {
        error = "--record writes a session played in the window; it cannot be combined with --headless, "
                "--scenario, --autoplay or --check-content";
        return false;
    }
    if (o.checkContent && (o.scenario || o.scene || o.seconds)) {
        error = "--check-content cannot be combined with --scenario, --scene or --seconds";
        return false;
    }
    // The picture is taken at a set moment, so something has to say when: a number of seconds or
    // the end of a scenario. With --autoplay only --seconds can, as a scenario is refused with it
    // below.
    if (o.screenshot && (o.headless || (!o.seconds && !o.scenario))) {
        error = "--screenshot needs the window, and --seconds S or a --scenario";
        return false;
    }
    if (o.autoplay && (o.scenario || o.scene || o.checkContent)) {
        error = "--autoplay cannot be combined with --scenario, --scene or --check-content";
        return false;
    }
    // Refuses "--autoplay city all" in the window too, because "all" leaves the level unset.
    // "--autoplay all 2" gets past this and is turned down by runAutoplay.
    if (o.autoplay && !o.headless && !o.autoplayLevel) {
        error = "--autoplay in the window plays one level: give MODE LEVEL";
        return false;
    }
    if (o.benchFrames && (o.headless || o.scenario || o.checkContent)) {
        error = "--bench-frames times the window: give --scene NAME or --autoplay MODE LEVEL, without --headless";
        return false;
    }
    if (o.soundReport && (o.headless || o.checkContent || o.record)) {
        error = "--sound-report listens to the window; it cannot be combined with --headless, --check-content or --record";
        return false;
    }
    if (o.quality && o.headless) {
        error = "--quality sets the window's picture; it cannot be combined with --headless";
        return false;
    }
    if (o.fxaa && o.headless) {
        error = "--fxaa sets the window's picture; it cannot be combined with --headless";
        return false;
    }
    // It is enough that --seconds was given, so even "--seconds 0" is refused with a scenario.
    // This also settles --screenshot given with both, which passes its own check above.
    if (o.scenario && o.seconds) {
        error = "--seconds applies to scene runs; a scenario sets its own timeline";
        return false;
    }
    return true;
}

} // namespace cw::app
