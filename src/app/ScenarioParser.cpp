/*
 * Turns the text of a scenario file into a Scenario, or into a list of "file:line: message"
 * errors. loadScenario checks and reads the file, parseScenario splits it into lines, and
 * Parser::line cuts each line into tokens and tries it as a header, then as a `before` line, then
 * as a command from commandTable. Command parsers pull words from an Args cursor and call its fail
 * on bad input; the BadLine caught in Parser::line ends that line alone, so one pass reports the
 * errors of many lines. Names of classes, operations and sequences are checked against the
 * Registry here, but values stay as text to be converted when the command runs. A Scenario is
 * handed out only when no line failed.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <system_error>

#include "app/Scenario.h"
#include "app/ScenarioSyntax.h"

namespace cw::scenario {

namespace fs = std::filesystem;

namespace {

// 4u << 20 is 4,194,304 bytes; a file of exactly that size is still accepted, because loadScenario
// compares with >.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// Reads a time that stands at the cursor. Times taken from the end of a line with takeLastPair
// don't pass through here, so those commands repeat the same 0 to 3600 check themselves.
double seconds(Args& a, const char* what) {
    double s = a.number(what);
    if (s < 0) a.fail(std::string(what) + " must not be negative");
    if (s > kMaxScenarioSeconds) a.fail(std::string(what) + " is over the limit of " +
                                        std::to_string(static_cast<int>(kMaxScenarioSeconds)) + " s");
    return s;
}

const ClassInfo& scriptClass(Args& a, const std::string& name) {
    const ClassInfo* info = Registry::get().find(name);
    // The dereferences below rely on fail not returning: it leaves by throwing, so info is
    // non-null past this line.
    if (!info) a.fail("unknown class \"" + name + "\"");
    if (!info->isScript) a.fail("\"" + name + "\" is a built-in component, not a script");
    return *info;
}

// Whether a word can be passed where `kind` is taken.
bool fits(ArgKind kind, const std::string& text) {
    // The parsed values are thrown away; only whether the text parses matters here. Kinds other
    // than Int and Float accept any word, so an overload taking a string matches whatever is
    // written.
    int i = 0;
    double d = 0;
    switch (kind) {
        case ArgKind::Int: return parseInt(text, i);
        case ArgKind::Float: return parseNumber(text, d);
        default: return true;
    }
}

// Reads the arguments of an operation or sequence: the overload of that name whose
// argument list the rest of the line fits (zero, one or two arguments).
template <class Info>
void readArgs(Args& a, Command& c, const std::vector<Info>& all, const std::string& what) {
    // All remaining words are taken first, since the overload is chosen by their number as well as
    // by their form.
    std::vector<std::string> words;
    while (a.more()) words.push_back(a.need("argument").text);
    std::vector<const Info*> named;
    for (const Info& x : all)
        if (x.name == c.name) named.push_back(&x);
    // The first overload that fits wins, in registration order. With a float overload registered
    // before an int one, the word 3 would pick the float, so that order matters when both exist
    // under one name.
    for (const Info* x : named) {
        if (x->args.size() != words.size()) continue;
        bool ok = true;
        for (size_t i = 0; i < words.size(); ++i) ok = ok && fits(x->args[i], words[i]);
        if (!ok) continue;
        c.argKinds = x->args;
        c.argTexts = words;
        // Object paths are checked only once an overload is chosen, so a bad path is reported as
        // such and does not send the search on to the next overload.
        for (size_t i = 0; i < words.size(); ++i)
            if (x->args[i] == ArgKind::Object) checkPath(a, words[i]);
        return;
    }
    // Nothing fitted. With a single candidate of at most one argument the exact mistake can be
    // named; otherwise the accepted argument lists are printed.
    if (named.size() == 1 && named[0]->args.size() <= 1) {
        const std::vector<ArgKind>& kinds = named[0]->args;
        if (kinds.empty()) a.fail(what + " takes no argument");
        if (words.empty()) a.fail(std::string("missing ") + argKindName(kinds[0]) + " argument of " + what);
        if (words.size() > 1) a.fail("unexpected \"" + words[1] + "\" (too many arguments)");
        if (kinds[0] == ArgKind::Int) a.fail("\"" + words[0] + "\" is not a whole number (" + what + " takes an int)");
        // Only Float is left here: the word count is right, Int was handled above, and fits
        // accepts any word for the other kinds.
        a.fail("\"" + words[0] + "\" is not a number (" + what + " takes a float)");
    }
    std::string lists;
    for (const Info* x : named) lists += (lists.empty() ? "" : " or ") + argListName(x->args);
    a.fail(what + " takes " + lists);
}

// Shared by `call` and `start-sequence`. The name is looked up before readArgs runs, so readArgs
// can count on at least one candidate when it builds its messages.
void parseCall(Args& a, Command& c, bool sequence) {
    c.path = a.path("PATH");
    c.className = a.word("CLASS");
    c.name = a.word(sequence ? "NAME" : "OPERATION");
    const ClassInfo& info = scriptClass(a, c.className);
    if (sequence) {
        if (!info.routine(c.name)) a.fail(c.className + " has no timed sequence \"" + c.name + "\"");
        readArgs(a, c, info.routines, c.className + "." + c.name);
    } else {
        if (!info.op(c.name)) a.fail(c.className + " has no operation \"" + c.name + "\"");
        readArgs(a, c, info.ops, c.className + "." + c.name);
    }
}

// Shared by `set static`, `set field` and, through the prelude, `before static`. A static has no
// scene object, so only the field form starts with a path.
void parseSetValue(Args& a, Command& c, bool isStatic) {
    if (!isStatic) c.path = a.path("PATH");
    Member m = member(a, isStatic);
    c.className = m.className;
    c.name = m.name;
    if (m.type->kind == Kind::Vec3) {
        // A braced list evaluates its items from left to right, so X, Y and Z are read in the
        // order written. The same calls as function arguments would have no fixed order.
        c.numbers = {a.number("X"), a.number("Y"), a.number("Z")};
        // The flag tells a vector, held in numbers, from a single value, held in text.
        c.flag = true;
        return;
    }
    c.text = a.need("VALUE").text;
    // The type is tested before the text, so a member that can't be set at all is reported as that
    // and not as a badly written value.
    if (!isPlain(*m.type) && !isNamed(*m.type))
        a.fail(c.className + "." + c.name + " is a " + m.type->name +
               "; only int, float, bool and string can be set, and vectors, pictures, clips and materials");
    if (!textFits(*m.type, c.text))
        a.fail("\"" + c.text + "\" is not a valid " + m.type->name + " for " + c.className + "." + c.name);
}

// A registered class of a component or script, for enable, disable and their expectations.
std::string componentClass(Args& a) {
    std::string name = a.word("CLASS");
    if (!Registry::get().find(name)) a.fail("unknown class \"" + name + "\"");
    return name;
}

void parseEnable(Args& a, Command& c, Op op) {
    c.op = op;
    c.path = a.path("PATH");
    c.className = componentClass(a);
}

using CommandParser = std::function<void(Args&, Command&)>;

// One line a message: words quoted in it may hold line breaks or control bytes.
std::string oneLine(const std::string& msg) {
    std::string shown;
    // The loop reads unsigned chars so that bytes from 0x80 up, as in UTF-8 text, compare above
    // 0x20 and pass through unchanged. As signed chars they would be negative and get escaped.
    for (unsigned char ch : msg) {
        if (ch == '\n') shown += "\\n";
        else if (ch == '\t') shown += "\\t";
        else if (ch < 0x20 || ch == 0x7f) {
            // An escape is four characters and a terminator, for example byte 0x1b gives \x1b, so
            // eight bytes are enough.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", ch);
            shown += hex;
        } else shown += static_cast<char>(ch);
    }
    return shown;
}

const std::map<std::string, CommandParser, std::less<>>& commandTable() {
    // Built on first use and shared afterwards. Each entry starts just after the verb and must set
    // c.op, because a fresh Command holds Op::Expect; leftover words are rejected by the caller's
    // end().
    static const std::map<std::string, CommandParser, std::less<>> table = {
        {"at", [](Args& a, Command& c) { c.op = Op::At; c.seconds = seconds(a, "T"); }},
        {"wait", [](Args& a, Command& c) { c.op = Op::Wait; c.seconds = seconds(a, "S"); }},
        {"wait-until", [](Args& a, Command& c) {
             c.op = Op::WaitUntil;
             // `within S` is taken off the end first, so parseExpectation sees only the
             // expectation's own words.
             if (!a.takeLastPair("within", c.seconds)) a.fail("expected \"... within S\" at the end");
             if (c.seconds < 0 || c.seconds > kMaxScenarioSeconds) a.fail("within S must be 0 to 3600 s");
             // The word expect is optional: `wait-until expect X within 5` reads the same as
             // `wait-until X within 5`. Skipping it before the next test lets that test catch
             // `held` in both spellings.
             if (a.peekWord() == "expect") a.skip();
             if (a.peekWord() == "held") a.fail("\"held\" cannot be waited for; use \"expect held ... for S\"");
             c.expect = parseExpectation(a);
         }},
        {"autoplay", [](Args& a, Command& c) {
             // The driver takes the wheel until the level is won or lost.
             c.op = Op::Autoplay;
             if (!a.takeLastPair("within", c.seconds)) a.fail("expected \"autoplay within S\"");
             if (c.seconds < 0 || c.seconds > kMaxScenarioSeconds) a.fail("within S must be 0 to 3600 s");
         }},
        {"press", [](Args& a, Command& c) { c.op = Op::Press; c.path = a.path("PATH"); }},
        {"down", [](Args& a, Command& c) { c.op = Op::Down; c.path = a.path("PATH"); }},
        {"slide", [](Args& a, Command& c) {
             c.op = Op::Slide;
             c.path = a.path("PATH");
             c.numbers = {a.number("VALUE")};
         }},
        {"up", [](Args& a, Command& c) { c.op = Op::Up; c.path = a.path("PATH"); }},
        {"call", [](Args& a, Command& c) { c.op = Op::Call; parseCall(a, c, false); }},
        {"start-sequence", [](Args& a, Command& c) { c.op = Op::StartSequence; parseCall(a, c, true); }},
        {"key", [](Args& a, Command& c) {
             c.op = Op::KeyBack;
             if (a.word("KEY") != "back") a.fail("the only key is \"back\"");
         }},
        {"touch", [](Args& a, Command& c) {
             c.op = Op::Touch;
             std::string p = a.word("began|moved|ended");
             if (p == "began") c.phase = TouchPhase::Began;
             else if (p == "moved") c.phase = TouchPhase::Moved;
             else if (p == "ended") c.phase = TouchPhase::Ended;
             else a.fail("touch phase must be began, moved or ended, not \"" + p + "\"");
             // numbers holds X, Y, DX, DY, and the movement stays 0 when it is left out. `touch
             // moved 100 200 5 0 finger 1` gives {100, 200, 5, 0} and finger 1; without the last
             // two words the finger is 0.
             c.numbers = {a.number("X"), a.number("Y"), 0, 0};
             // Peeking for `finger` decides whether a movement follows, so `touch began 100 200
             // finger 2` does not try to read "finger" as DX.
             if (a.more() && a.peekWord() != "finger") {
                 c.numbers[2] = a.number("DX");
                 c.numbers[3] = a.number("DY");
             }
             if (a.more()) {
                 if (a.word("finger") != "finger") a.fail("expected \"finger N\"");
                 c.finger = a.integer("N");
                 if (c.finger < 0 || c.finger >= kMaxFingers) a.fail("finger N must be 0 to 9");
             }
         }},
        {"drive", [](Args& a, Command& c) {
             c.op = Op::Drive;
             c.numbers = {a.number("THROTTLE"), a.number("STEER"), 0};
             // BRAKE is optional and told apart from `for` by peeking. `drive 1 -0.5 for 2` gives
             // {1, -0.5, 0} with seconds 2, while `drive 1 -0.5 0.3` sets the brake and leaves
             // hasSeconds false.
             if (a.more() && a.peekWord() != "for") c.numbers[2] = a.number("BRAKE");
             if (a.more()) {
                 if (a.word("for") != "for") a.fail("expected \"for S\"");
                 c.seconds = seconds(a, "S");
                 // Keeps `for 0` distinct from no `for` at all, since seconds is 0 in both cases.
                 c.hasSeconds = true;
             }
             if (std::abs(c.numbers[0]) > 1 || std::abs(c.numbers[1]) > 1)
                 a.fail("THROTTLE and STEER must be between -1 and 1");
             if (c.numbers[2] < 0 || c.numbers[2] > 1) a.fail("BRAKE must be between 0 and 1");
         }},
        {"place", [](Args& a, Command& c) {
             c.op = Op::Place;
             c.path = a.path("PATH");
             c.numbers = {a.number("X"), a.number("Y"), a.number("Z")};
             if (a.more()) {
                 c.numbers.push_back(a.number("YAW"));
                 // Marks that a YAW was given, and numbers then has a fourth item; without it
                 // there are only three, so the flag or the size must be checked before reading
                 // index 3.
                 c.flag = true;
             }
         }},
        {"set", [](Args& a, Command& c) {
             std::string what = a.word("pref|static|field|animator");
             if (what == "pref") {
                 c.op = Op::SetPref;
                 c.prefType = prefType(a);
                 c.text = a.key();
                 c.argText = a.need("VALUE").text;
                 // d and i only receive the trial parse. The command keeps the text itself in
                 // argText, with prefType saying how to read it; a string value needs no check.
                 double d = 0;
                 int i = 0;
                 if (c.prefType == PrefType::Int && !parseInt(c.argText, i))
                     a.fail("\"" + c.argText + "\" is not a whole number");
                 if (c.prefType == PrefType::Float && !parseNumber(c.argText, d))
                     a.fail("\"" + c.argText + "\" is not a number a float can hold");
             } else if (what == "static") {
                 c.op = Op::SetStatic;
                 parseSetValue(a, c, true);
             } else if (what == "field") {
                 c.op = Op::SetField;
                 parseSetValue(a, c, false);
             } else if (what == "animator") {
                 c.op = Op::SetAnimator;
                 c.path = a.path("PATH");
                 c.text = a.need("\"PARAMETER\"").text;
                 c.flag = a.boolean("true|false");
             } else {
                 a.fail("expected \"set pref\", \"set static\", \"set field\" or \"set animator\"");
             }
         }},
        {"delete", [](Args& a, Command& c) {
             c.op = Op::DeletePref;
             if (a.word("pref") != "pref") a.fail("expected \"delete pref KEY\"");
             c.text = a.key();
         }},
        {"activate", [](Args& a, Command& c) { c.op = Op::Activate; c.path = a.path("PATH"); }},
        {"deactivate", [](Args& a, Command& c) { c.op = Op::Deactivate; c.path = a.path("PATH"); }},
        {"enter", [](Args& a, Command& c) { c.op = Op::Contact; c.text = "enter"; c.path = a.path("PATH"); c.other = a.path("OTHERPATH"); }},
        {"stay", [](Args& a, Command& c) { c.op = Op::Contact; c.text = "stay"; c.path = a.path("PATH"); c.other = a.path("OTHERPATH"); }},
        {"leave", [](Args& a, Command& c) { c.op = Op::Contact; c.text = "exit"; c.path = a.path("PATH"); c.other = a.path("OTHERPATH"); }},
        {"collide", [](Args& a, Command& c) { c.op = Op::Contact; c.text = "collision"; c.path = a.path("PATH"); c.other = a.path("OTHERPATH"); }},
        {"timescale", [](Args& a, Command& c) {
             c.op = Op::Timescale;
             c.numbers = {a.number("X")};
             if (c.numbers[0] < 0 || c.numbers[0] > 100) a.fail("time scale must be 0 to 100");
         }},
        {"ram_ok", [](Args& a, Command& c) { c.op = Op::RamOk; c.flag = a.boolean("true|false"); }},
        {"memory", [](Args& a, Command& c) {
             c.op = Op::Memory;
             c.integer = a.integer("MB");
             if (c.integer < 0) a.fail("MB must not be negative");
         }},
        {"expect", [](Args& a, Command& c) {
             c.op = Op::Expect;
             if (a.peekWord() == "held") {
                 // The expectation must hold on every frame of the next S seconds.
                 a.skip();
                 c.op = Op::ExpectHeld;
                 // `for S` comes off the end before the expectation is parsed, as `within S` does
                 // for wait-until.
                 if (!a.takeLastPair("for", c.seconds)) a.fail("expected \"expect held EXPECTATION for S\"");
                 if (c.seconds < 0 || c.seconds > kMaxScenarioSeconds) a.fail("for S must be 0 to 3600 s");
                 if (a.peekWord() == "held") a.fail("\"held\" is given once");
             }
             c.expect = parseExpectation(a);
         }},
        {"enable", [](Args& a, Command& c) { parseEnable(a, c, Op::Enable); }},
        {"disable", [](Args& a, Command& c) { parseEnable(a, c, Op::Disable); }},
    };
    return table;
}

// State kept across the lines of one file. fileName and baseDir are references, so the caller's
// objects must outlive the Parser.
struct Parser {
    const std::string& fileName;
    const fs::path& baseDir;
    Scenario sc;
    std::vector<std::string> errors;
    std::vector<std::string> seenHeaders;
    bool timelineStarted = false;
    // Time of the latest `at` line. Waits in between do not move it, so `at 1`, `wait 5`, `at 2`
    // is accepted.
    double lastAt = 0;

    // A long value is quoted by its two ends, so one bad line cannot make a message of megabytes.
    void error(int line, const std::string& msg) {
        // A message of up to 400 bytes is kept whole. A longer one becomes 240 + 3 + 120 = 363
        // bytes, which keeps the command at the front and the reason at the end.
        const std::string text = msg.size() <= 400 ? msg : msg.substr(0, 240) + "..." + msg.substr(msg.size() - 120);
        errors.push_back(fileName + ":" + std::to_string(line) + ": " + text);
    }

    // `before COMMAND`: one of the set-up commands, run before the first scene is built.
    bool prelude(Args& a, const std::vector<Token>& tokens, const std::string& verb, int line, const std::string& source) {
        // Returning false means the line is not a `before` line and the caller should try the
        // command table; a bad `before` line leaves through fail instead.
        if (verb != "before") return false;
        if (timelineStarted) a.fail("\"before\" lines must come before the first command");
        if (tokens.size() < 2 || tokens[1].quoted) a.fail("expected \"before pref|static|delete|memory|ram_ok ...\"");
        std::string what = tokens[1].text;
        // Starts at index 2, past `before` and the command word, which is where the table's
        // parsers for delete, memory and ram_ok expect to begin.
        Args rest(tokens, 2);
        Command c;
        c.line = line;
        c.source = source;
        if (what == "pref" || what == "static") {
            // `before pref ...` is rewritten as `set pref ...` and given to the ordinary set
            // parser, so both forms obey the same checks. Starting at index 1 puts the cursor on
            // pref or static.
            std::vector<Token> asSet{Token{"set", false}};
            asSet.insert(asSet.end(), tokens.begin() + 1, tokens.end());
            Args set(asSet, 1);
            commandTable().at("set")(set, c);
            set.end();
        } else if (what == "delete" || what == "memory" || what == "ram_ok") {
            commandTable().at(what)(rest, c);
            rest.end();
        } else {
            a.fail("\"before " + what + "\": only pref, static, delete pref, memory and ram_ok can come before the scene");
        }
        // Kept apart from sc.commands, and timelineStarted is left alone, so headers may still
        // follow a `before` line.
        sc.prelude.push_back(std::move(c));
        return true;
    }

    bool header(Args& a, const std::string& verb, int line) {
        static const char* names[] = {"scene", "frame", "seed", "store", "content"};
        bool isHeader = false;
        for (const char* n : names) isHeader = isHeader || verb == n;
        if (!isHeader) return false;
        if (timelineStarted) a.fail("header \"" + verb + "\" must come before the first command");
        for (auto& h : seenHeaders)
            if (h == verb) a.fail("header \"" + verb + "\" given twice");
        if (verb == "scene") {
            std::string name = a.need("NAME").text;
            if (!isPlainSceneName(name)) a.fail("\"" + name + "\" is not a plain scene name");
            sc.scene = name;
            sc.sceneLine = line;
        } else if (verb == "frame") {
            double f = a.number("SECONDS");
            // Written as a negated >= so that a NaN, which fails every ordered comparison, is
            // refused as well.
            if (!(f >= kMinFrame) || f > kMaxFrame)
                a.fail("frame time must be above 0 (at least 0.001 s) and at most 0.333 s, as --frame");
            sc.frame = f;
        } else if (verb == "seed") {
            const Token& t = a.need("N");
            std::uint64_t v = 0;
            auto [p, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
            // The whole word must be used up: "12x" stops at the x, "-1" is no unsigned number,
            // and 18446744073709551616 overflows 64 bits, so all three are refused.
            if (ec != std::errc() || p != t.text.data() + t.text.size() || t.text.empty())
                a.fail("\"" + t.text + "\" is not a seed (a whole number from 0)");
            sc.seed = v;
        } else if (verb == "store") {
            if (a.word("fresh") != "fresh") a.fail("expected \"store fresh\"");
            sc.storeFresh = true;
        } else {
            std::string dir = a.need("DIR").text;
            if (dir.empty() || !printable(dir)) a.fail("content folder must be a printable, non-empty path");
            // A relative folder is taken from the scenario's own folder: with baseDir "tests",
            // "../data" becomes "data". The clean-up works on the text alone, so whether the
            // folder exists is not checked here.
            fs::path p = fs::path(dir).is_absolute() ? fs::path(dir) : baseDir / dir;
            sc.content = p.lexically_normal();
        }
        a.end();
        // Recorded only after the line parsed to its end, so a header that failed does not make a
        // later correct one count as a duplicate.
        seenHeaders.push_back(verb);
        return true;
    }

    void line(const std::string& raw, int number) {
        std::vector<Token> tokens;
        std::string problem;
        if (!tokenize(raw, tokens, problem)) return error(number, oneLine(problem));
        // A line without tokens is skipped and adds no command and no error.
        if (tokens.empty()) return;
        std::string source;
        // The source text is rebuilt from the tokens with single spaces, so the trace does not
        // show the file's original spacing.
        for (auto& t : tokens) source += (source.empty() ? "" : " ") + t.display();
        Args a(tokens, 1);
        // A reference into tokens, which therefore must not be changed while the line is being
        // handled.
        const std::string& verb = tokens[0].text;
        try {
            if (tokens[0].quoted) a.fail("a line starts with a command, not a quoted string");
            // Headers and `before` lines must be tried before the lookup: their verbs are not in
            // commandTable and would be reported as unknown commands.
            if (header(a, verb, number)) return;
            if (prelude(a, tokens, verb, number, source)) return;
            auto it = commandTable().find(verb);
            if (it == commandTable().end()) a.fail("unknown command \"" + verb + "\"");
            Command c;
            c.line = number;
            c.source = source;
            it->second(a, c);
            // Rejects words the command's parser did not take, so a stray word at the end is an
            // error and not silently ignored.
            a.end();
            if (c.op == Op::At) {
                // Equal times are allowed, and the small margin absorbs rounding. After `at 5`,
                // `at 4` fails.
                if (c.seconds + 1e-9 < lastAt)
                    a.fail("at " + formatNumber(c.seconds) + " comes after at " + formatNumber(lastAt));
                lastAt = c.seconds;
            }
            // Set only once a command has parsed in full, so a mistake in the first command does
            // not also bring a complaint about the headers after it.
            timelineStarted = true;
            sc.commands.push_back(std::move(c));
        } catch (const BadLine& e) {
            error(number, oneLine(tokens[0].display() + ": " + e.message));
        }
    }
};

} // namespace

int stepLimitLine(const Scenario& sc, double frame) {
    // Also catches NaN, and keeps zero out of the division below.
    if (!(frame > 0)) return sc.commands.empty() ? 0 : sc.commands.front().line;
    double t = frame;  // the first frame is stepped before the first command
    for (const Command& c : sc.commands) {
        // `at` names a moment on the timeline, so it can only move t forward; if earlier waits
        // already passed it, t stays. The waiting commands below add their full length instead.
        if (c.op == Op::At) t = std::max(t, c.seconds);
        else if (c.op == Op::Wait || c.op == Op::WaitUntil || c.op == Op::ExpectHeld) t += c.seconds;
        // At a frame of 0.02 s the limit is 40,000 s. Eleven waits of 3600 s reach 39,600.02 s and
        // pass; the twelfth brings 43,200.02 s, or 2,160,001 steps, and its line is returned.
        if (t / frame > static_cast<double>(kMaxSteps)) return c.line;
    }
    return 0;
}

bool isPlainSceneName(const std::string& name) {
    if (name.empty() || name.size() > 200 || !printable(name)) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    // Two dots are refused anywhere in the name, so "a..b" fails too.
    return name.find("..") == std::string::npos;
}

ParseResult parseScenario(const std::string& text, const std::string& fileName, const fs::path& baseDir) {
    // The values follow the order of Parser's fields, so a field added or moved there must be
    // matched here.
    Parser p{fileName, baseDir, {}, {}, {}, false, 0};
    p.sc.fileName = fileName;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // getline removes only the line feed. loadScenario reads in binary mode, so a file with
        // CRLF endings still has a carriage return here that would otherwise reach the tokenizer.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        p.line(raw, number);
    }
    ParseResult r;
    r.errors = std::move(p.errors);
    // Errors and a scenario are exclusive: one bad line withholds the whole scenario, so a partly
    // parsed one can't be run.
    if (r.errors.empty()) r.scenario = std::move(p.sc);
    return r;
}

ParseResult loadScenario(const fs::path& file) {
    ParseResult r;
    std::string name = file.string();
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) {
        r.errors.push_back(name + ": cannot be read (no such file)");
        return r;
    }
    if (!fs::is_regular_file(st)) {
        r.errors.push_back(name + ": cannot be read (not a regular file)");
        return r;
    }
    // When the size can't be read, file_size sets ec and returns the largest uintmax_t, so the
    // file is turned away on either test.
    if (fs::file_size(file, ec) > kMaxFileBytes || ec) {
        r.errors.push_back(name + ": cannot be read (larger than 4 MB)");
        return r;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        r.errors.push_back(name + ": cannot be read");
        return r;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    fs::path base = file.parent_path();
    // A bare file name has an empty parent path; "." makes the current folder the base for
    // `content`.
    if (base.empty()) base = ".";
    r = parseScenario(ss.str(), name, base);
    // A file of headers alone would run and report "0 passed, 0 failed".
    if (r.scenario && r.scenario->commands.empty()) {
        // Dropped so that a result still holds either a scenario or errors. `before` lines sit in
        // the prelude and don't count as commands, so a file of headers and `before` lines ends
        // here too. parseScenario called directly does not make this check.
        r.scenario.reset();
        r.errors.push_back(name + ": no commands or expectations; a scenario must do or check something");
    }
    return r;
}

} // namespace cw::scenario
