/*
 * Checks the path from scene text to a running world: preparing a text or file gives either
 * something that can be built or a list of error lines, never both in these cases. One rich sound
 * scene is built into a TestWorld and its objects, fields, references and button bindings are read
 * back. Broken input is compared with exact lines naming the file, object path, field and reason.
 * The remaining tests feed the loader special files, exhausted memory, very long values and deep
 * or malformed text. SfFields and SfLevel supply the script and record types that the scene texts
 * name.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Components.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

// A record used as an array element of SfFields. The names given in describe are the keys a scene
// file uses, and the flag defaults to true so that a key left out can be told from false.
struct SfLevel {
    std::string levelno;
    ObjectRef PlayerStartPoint;
    bool isPickAndDropMission = true;
    static void describe(RecordBuilder<SfLevel>& b) {
        b.name("SfLevel").field("levelno", &SfLevel::levelno).field("PlayerStartPoint", &SfLevel::PlayerStartPoint)
            .field("isPickAndDropMission", &SfLevel::isPickAndDropMission);
    }
};

// Has a field for each kind of value the tests load: numbers, text, vector, clip, object and
// component references, and arrays of them or of records. Its operations only append to calls, so
// a button click can be checked for order and arguments. The members below Level are not described
// to the loader; they are records the tests read.
class SfFields : public Script {
public:
    // Starts at a value the sound scene does not use, so a field that was never filled in would
    // show.
    int LevelIndex = -1;
    float speed = 0;
    bool flag = false;
    std::string title;
    Vec3 offset;
    AudioClip horn;
    ObjectRef youlos;
    Ref<Text> label;
    Array<ObjectRef> items;
    Array<int> counts;
    Array<SfLevel> Level;
    std::vector<std::string> calls;
    bool awoken = false, enabledOnce = false;
    void awake() override { awoken = true; }
    void onEnable() override { enabledOnce = true; }
    void SWitchCtrl(int v) { calls.push_back("SWitchCtrl " + std::to_string(v)); }
    void Restart() { calls.push_back("Restart"); }
    void Named(std::string s) { calls.push_back("Named " + s); }
    // Writes the object's path, or "none" for an empty reference, so the trace shows whether the
    // argument was resolved.
    void Pick(ObjectRef o) { calls.push_back("Pick " + (o ? o->path() : std::string("none"))); }
    // std::to_string prints six decimals, so 2 is recorded as "Speed 2.000000".
    void Speed(float f) { calls.push_back("Speed " + std::to_string(f)); }
    static void describe(ClassBuilder<SfFields>& c) {
        c.field("LevelIndex", &SfFields::LevelIndex).field("speed", &SfFields::speed).field("flag", &SfFields::flag)
            .field("title", &SfFields::title).field("offset", &SfFields::offset).field("horn", &SfFields::horn)
            .field("youlos", &SfFields::youlos).field("label", &SfFields::label).field("items", &SfFields::items)
            .field("counts", &SfFields::counts).field("Level", &SfFields::Level)
            .op("SWitchCtrl", &SfFields::SWitchCtrl).op("Restart", &SfFields::Restart).op("Named", &SfFields::Named)
            .op("Pick", &SfFields::Pick).op("Speed", &SfFields::Speed);
    }
};
CW_REGISTER(SfFields);

// One line per error, for the failure messages.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// Builds a sound scene text into a fresh world as scene "Test".
std::unique_ptr<TestWorld> load(const std::string& text) {
    ScenePrepared p = prepareSceneText(text, "scene.json");
    // An ASSERT cannot be used in a function that returns a value, so a refused text is reported
    // here and null is returned; callers must assert on the result before using it.
    EXPECT_TRUE(p.build) << joined(p.errors);
    if (!p.build) return nullptr;
    return std::make_unique<TestWorld>(p.build->build);
}

// Bends several rules on purpose. The button targets /Manager, which comes later in the file, so
// references cannot be resolved while reading in order. The slider's 5 and the image's -2 lie
// outside their ranges, the items list mixes null and an empty string with real paths, and "#"
// starts a path to a template. The second Level record is empty to show the defaults.
const char* kSound = R"({
  "scene": "GamePlay",
  "objects": [
    {"name": "Canvas", "tag": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "looks": {"shape": "box", "color": "#cc3333", "rect": [0, 0, 1280, 720], "textSize": 24},
     "components": [
       {"type": "Text", "text": "0"},
       {"type": "Button", "interactable": true, "onClick": [
         {"target": "/Manager", "script": "SfFields", "call": "SWitchCtrl", "arg": 1},
         {"target": "/Manager", "script": "SfFields", "call": "Restart"},
         {"target": "/Manager", "script": "SfFields", "call": "Named", "arg": "go"},
         {"target": "/Manager", "script": "SfFields", "call": "Pick", "arg": "/Level1/Start"},
         {"target": "/Manager", "script": "SfFields", "call": "Speed", "arg": 2}]},
       {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 5},
       {"type": "Image", "fillAmount": -2}
     ],
     "children": [{"name": "YouLose", "active": false}, {"name": "Second"}]},
    {"name": "Level1", "children": [{"name": "Start", "position": [5, 0, 0]}]},
    {"name": "Manager", "components": [
      {"type": "SfFields", "enabled": false, "LevelIndex": 7, "speed": 2.5, "flag": true, "title": "Bus",
       "offset": [0, 1.5, -3], "horn": "horn1", "youlos": "/Canvas/YouLose", "label": "/Canvas",
       "items": ["/Level1", null, "", "#Passengers2"], "counts": [1, -2, 2147483647],
       "Level": [{"levelno": "1", "PlayerStartPoint": "/Level1/Start", "isPickAndDropMission": false}, {}]}
    ]}
  ],
  "templates": [
    {"name": "Passengers2", "components": [{"type": "SfFields", "youlos": "#Passengers2/Seat", "label": "/Canvas"}],
     "children": [{"name": "Seat"}]}
  ]
})";

TEST(SceneFileTest, SoundFileBuildsItsObjectsWithFieldsAndReferencesResolved) {
    auto t = load(kSound);
    ASSERT_TRUE(t);
    World& w = t->world;
    // Pulling the slider and image values into range must be silent, since both are out of range
    // in this text and no warning or error is accepted.
    EXPECT_EQ(t->warnings() + static_cast<int>(t->errorLines().size()), 0);

    ObjectRef canvas = w.find("/Canvas");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->tag(), "UI");
    EXPECT_EQ(canvas->localPosition(), (Vec3{1, 2, 3}));
    // Compared with a tolerance, unlike the position and scale.
    EXPECT_NEAR(canvas->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(canvas->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(canvas->looks().shape, "box");
    EXPECT_TRUE(canvas->looks().hasRect);
    ASSERT_EQ(canvas->childCount(), 2);
    EXPECT_EQ(canvas->child(0)->name(), "YouLose");
    EXPECT_EQ(canvas->child(1)->name(), "Second");
    // The inactive child is still built and counted in its place among the children.
    EXPECT_FALSE(canvas->child(0)->activeSelf());
    EXPECT_EQ(canvas->getComponent<Text>()->text, "0");
    EXPECT_FLOAT_EQ(canvas->getComponent<Slider>()->value(), 1) << "kept in range";
    EXPECT_FLOAT_EQ(canvas->getComponent<Image>()->fillAmount(), 0) << "kept in range";

    SfFields& m = *w.find("/Manager")->getComponent<SfFields>();
    // Switched off in the file, which must hold back onEnable but not awake.
    EXPECT_FALSE(m.enabled());
    EXPECT_TRUE(m.awoken) << "awake runs for a disabled script";
    EXPECT_FALSE(m.enabledOnce);
    EXPECT_EQ(m.LevelIndex, 7);
    EXPECT_FLOAT_EQ(m.speed, 2.5f);
    EXPECT_TRUE(m.flag);
    EXPECT_EQ(m.title, "Bus");
    EXPECT_EQ(m.offset, (Vec3{0, 1.5f, -3}));
    EXPECT_EQ(m.horn.name, "horn1");
    EXPECT_TRUE(m.youlos == w.find("/Canvas/YouLose"));
    // The file gives only the object's path; the field's type selects which component of /Canvas
    // is taken.
    EXPECT_EQ(m.label.get(), canvas->getComponent<Text>().get());
    // Null and the empty string each keep their slot as empty references, so later indexes do not
    // shift.
    ASSERT_EQ(m.items.size(), 4);
    EXPECT_TRUE(m.items[0] == w.find("/Level1"));
    EXPECT_FALSE(m.items[1]);
    EXPECT_FALSE(m.items[2]);
    ASSERT_TRUE(m.items[3]);
    // A "#" path gives the template itself and not a copy placed in the scene.
    EXPECT_TRUE(m.items[3]->isTemplate());
    // The last number is the largest int, the upper edge of what is accepted.
    EXPECT_EQ(m.counts.items(), (std::vector<int>{1, -2, 2147483647}));
    ASSERT_EQ(m.Level.size(), 2);
    EXPECT_EQ(m.Level[0].levelno, "1");
    EXPECT_TRUE(m.Level[0].PlayerStartPoint == w.find("/Level1/Start"));
    EXPECT_FALSE(m.Level[0].isPickAndDropMission);
    EXPECT_TRUE(m.Level[1].isPickAndDropMission) << "a key left out keeps the default";

    // Bindings run in file order, and they reach SfFields although that script is disabled. The
    // argument 2 is written as an integer but arrives as a float, while "/Level1/Start" arrives as
    // the object.
    EXPECT_TRUE(canvas->getComponent<Button>()->click());
    std::vector<std::string> want{"SWitchCtrl 1", "Restart", "Named go", "Pick /Level1/Start", "Speed 2.000000"};
    EXPECT_EQ(m.calls, want);

    // A template's reference into itself follows the copy; one out of it stays.
    ObjectRef copy = w.instantiate(m.items[3]);
    ASSERT_TRUE(copy);
    SfFields& c = *copy->getComponent<SfFields>();
    EXPECT_TRUE(c.youlos == copy->find("Seat"));
    EXPECT_EQ(c.label.get(), canvas->getComponent<Text>().get());
    // No frame has been stepped, so the copy wakes inside instantiate.
    EXPECT_TRUE(c.awoken);
}

// All the objects are called N, yet they do not clash, because their paths differ: /N, /N/N,
// /N/N/N and so on.
TEST(SceneFileTest, ObjectsNestedTwoHundredDeepStillLoad) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 200; ++i) text += R"({"name": "N", "children": [)";
    // Closes the 200 levels opened above; the innermost children list stays empty.
    for (int i = 0; i < 200; ++i) text += "]}";
    text += "]}";
    auto t = load(text);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->world.objectCount(), 200);
}

struct ErrorCase {
    const char* what;
    std::string text;
    std::string error;  // one of the lines reported
};

// Puts the given fields into an SfFields on /A. The bare object /B comes with it as a target that
// exists but has no components, so a missing object and a missing component can be told apart.
std::string withManager(const std::string& fields) {
    return R"({"objects": [{"name": "B"}, {"name": "A", "components": [{"type": "SfFields", )" + fields + "}]}]}";
}
// Component 0 of /A is the SfFields that a binding may target and component 1 is the Button, so
// errors about the binding start at /A (Button).onClick[0].
std::string withButton(const std::string& binding) {
    return R"({"objects": [{"name": "B"}, {"name": "A", "components": [{"type": "SfFields"}, {"type": "Button", "onClick": [)" +
           binding + "]}]}]}";
}

TEST(SceneFileTest, EachErrorNamesTheFileTheObjectPathTheFieldAndTheReason) {
    // The numeric cases sit just past a limit or well beyond it: -2147483649 is one below the
    // smallest int, 3000000000 exceeds 2147483647, and 1e39 exceeds the largest float of about
    // 3.4e38. A number that does not fit an operation's int argument is reported as an argument of
    // the wrong kind and not as out of range.
    const ErrorCase cases[] = {
        {"unknown script", R"({"objects": [{"name": "A", "components": [{"type": "NoSuch"}]}]})",
         "scene.json: /A component 0: unknown script or component \"NoSuch\""},
        {"unknown field", withManager(R"("nope": 1)"), "scene.json: /A (SfFields).nope: unknown field of SfFields"},
        {"wrong type", withManager(R"("LevelIndex": "x")"),
         "scene.json: /A (SfFields).LevelIndex: expected int, found string"},
        {"float for an int", withManager(R"("LevelIndex": 1.5)"),
         "scene.json: /A (SfFields).LevelIndex: expected int, found number"},
        {"int too big", withManager(R"("LevelIndex": 3000000000)"),
         "scene.json: /A (SfFields).LevelIndex: integer out of range"},
        {"unsigned too big", withManager(R"("counts": [18446744073709551615])"),
         "scene.json: /A (SfFields).counts[0]: integer out of range"},
        {"int too small", withManager(R"("LevelIndex": -2147483649)"),
         "scene.json: /A (SfFields).LevelIndex: integer out of range"},
        {"float too big", withManager(R"("speed": 1e39)"), "scene.json: /A (SfFields).speed: number out of range"},
        {"vector too short", withManager(R"("offset": [1, 2])"),
         "scene.json: /A (SfFields).offset: expected an array of three numbers"},
        {"bad element", withManager(R"("items": ["/B", 5])"),
         "scene.json: /A (SfFields).items[1]: a reference must be a path string or null"},
        {"bad record field", withManager(R"("Level": [{"levelno": 3}])"),
         "scene.json: /A (SfFields).Level[0].levelno: expected string, found number"},
        {"unknown record field", withManager(R"("Level": [{"nope": 1}])"),
         "scene.json: /A (SfFields).Level[0].nope: unknown field of SfLevel"},
        {"dangling reference", withManager(R"("youlos": "/Missing")"),
         "scene.json: /A (SfFields).youlos: reference to \"/Missing\", which does not exist"},
        {"dangling reference in a record", withManager(R"("Level": [{"PlayerStartPoint": "/B/Gone"}])"),
         "scene.json: /A (SfFields).Level[0].PlayerStartPoint: reference to \"/B/Gone\", which does not exist"},
        {"component missing", withManager(R"("label": "/B")"),
         "scene.json: /A (SfFields).label: \"/B\" has no component of the referenced type"},
        {"enabled not a flag", withManager(R"("enabled": "yes")"), "scene.json: /A (SfFields).enabled: must be true or false"},
        {"binding to an unknown operation", withButton(R"({"target": "/A", "script": "SfFields", "call": "Nope"})"),
         "scene.json: /A (Button).onClick[0].call: unknown operation \"Nope\" of SfFields"},
        {"binding with a wrong argument", withButton(R"({"target": "/A", "script": "SfFields", "call": "SWitchCtrl", "arg": "x"})"),
         "scene.json: /A (Button).onClick[0].arg: SfFields.SWitchCtrl takes int argument"},
        {"binding with a huge argument",
         withButton(R"({"target": "/A", "script": "SfFields", "call": "SWitchCtrl", "arg": 99999999999})"),
         "scene.json: /A (Button).onClick[0].arg: SfFields.SWitchCtrl takes int argument"},
        {"binding argument to none", withButton(R"({"target": "/A", "script": "SfFields", "call": "Restart", "arg": 1})"),
         "scene.json: /A (Button).onClick[0].arg: SfFields.Restart takes none argument"},
        {"binding to a script not on the target", withButton(R"({"target": "/B", "script": "SfFields", "call": "Restart"})"),
         "scene.json: /A (Button).onClick[0].target: \"/B\" has no SfFields"},
        {"binding to an unknown script", withButton(R"({"target": "/A", "script": "Nope", "call": "Restart"})"),
         "scene.json: /A (Button).onClick[0].script: unknown script \"Nope\""},
        {"binding without a call", withButton(R"({"target": "/A", "script": "SfFields"})"),
         "scene.json: /A (Button).onClick[0]: a binding needs \"target\", \"script\" and \"call\""},
        {"binding to a missing object", withButton(R"({"target": "/Gone", "script": "SfFields", "call": "Restart"})"),
         "scene.json: /A (Button).onClick[0].target: reference to \"/Gone\", which does not exist"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "scene.json: /A: unknown key \"colour\""},
        {"bad position", R"({"objects": [{"name": "A", "position": [1, "2", 3]}]})",
         "scene.json: /A position: must be an array of three numbers"},
        {"two objects with one path", R"({"objects": [{"name": "A"}, {"name": "A"}]})",
         "scene.json: /A: two objects have this path; references to it would be ambiguous"},
        {"slash in a name", R"({"objects": [{"name": "A/B"}]})", "scene.json: /A/B: a name cannot contain '/'"},
        {"unknown top-level key", R"({"object": []})", "scene.json: top level: unknown key \"object\""},
        {"scene name not text", R"({"scene": 5})", "scene.json: scene: must be a string"},
    };
    // The case's label is added to any failure in its pass, since all the cases share the same
    // checks.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScenePrepared p = prepareSceneText(c.text, "scene.json");
        EXPECT_FALSE(p.build);
        // Looks for the expected line anywhere in the list, so a case still passes if its mistake
        // causes further errors.
        EXPECT_NE(std::find(p.errors.begin(), p.errors.end(), c.error), p.errors.end()) << joined(p.errors);
    }
}

TEST(SceneFileTest, MalformedJsonNamesTheFileLineAndColumn) {
    // The comma before the closing brace is the mistake, and it stands on the third line of this
    // text. A text that cannot be parsed gives a single error, because there is no tree left to
    // check.
    ScenePrepared p = prepareSceneText("{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "level.json");
    EXPECT_FALSE(p.build);
    ASSERT_EQ(p.errors.size(), 1u);
    // rfind with position 0 tests for a prefix without searching the rest of the string.
    EXPECT_EQ(p.errors[0].rfind("level.json: malformed JSON: ", 0), 0u) << p.errors[0];
    EXPECT_NE(p.errors[0].find("line 3, column"), std::string::npos) << p.errors[0];
}

TEST(SceneFileTest, EveryErrorOfAFileIsReportedAtOnce) {
    // The three mistakes are of different kinds: an unknown key, a value of the wrong type and a
    // reference to nothing. Checking must go on past each of them for the count to reach 3.
    ScenePrepared p = prepareSceneText(withManager(R"("nope": 1, "LevelIndex": "x", "youlos": "/Missing")"), "scene.json");
    EXPECT_FALSE(p.build);
    EXPECT_EQ(p.errors.size(), 3u) << joined(p.errors);
}

TEST(SceneFileTest, MissingFileIsReportedByName) {
    ScenePrepared p = prepareSceneFile("/nonexistent/dir/Nowhere.json");
    EXPECT_FALSE(p.build);
    // For a file the prefix is the path as it was given, not just its last part.
    EXPECT_EQ(p.errors, std::vector<std::string>{"/nonexistent/dir/Nowhere.json: cannot be read"});
}

// A FIFO would block the load for ever and a device read until memory ran out.
TEST(SceneFileTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cw-scenefile-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto good = dir / "Good.json";
    { std::ofstream(good) << R"({"objects": [{"name": "A"}]})"; }
    const auto fifo = dir / "Fifo.json";
    // Nothing ever opens the other end, so the loader must look at the kind of file before opening
    // it for reading.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = dir / "Huge.json";
    { std::ofstream(huge) << "{}"; }
    // One byte over the limit, the smallest size that must be refused. The refusal has to come
    // from the size, as the first two bytes would be valid JSON.
    std::filesystem::resize_file(huge, kMaxContentBytes + 1);  // sparse: costs no disk
    const auto link = dir / "Link.json";
    // A link is judged by what it leads to, so this one loads like the regular file behind it.
    std::filesystem::create_symlink(good, link);
    struct Case {
        std::filesystem::path file;
        std::string error;  // empty: it loads
    };
    const Case cases[] = {
        {good, ""},
        {link, ""},
        {fifo, fifo.string() + ": cannot be read (not a regular file)"},
        {dir, dir.string() + ": cannot be read (not a regular file)"},
        {"/dev/zero", "/dev/zero: cannot be read (not a regular file)"},
        {huge, huge.string() + ": too large (" + std::to_string(kMaxContentBytes + 1) + " bytes; the limit is " +
                   std::to_string(kMaxContentBytes) + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        ScenePrepared p = prepareSceneFile(c.file);
        // A file loads exactly when no error is expected; the next check then compares the whole
        // list, so extra errors fail too.
        EXPECT_EQ(static_cast<bool>(p.build), c.error.empty());
        EXPECT_EQ(p.errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
    // Opening a content directory must apply the same rule to its build.json, which is now the
    // pipe. The rename comes after the loop because the cases above still use the old name.
    std::filesystem::rename(fifo, dir / "build.json");
    Content content = Content::open(dir);
    EXPECT_EQ(content.errors, std::vector<std::string>{(dir / "build.json").string() + ": cannot be read (not a regular file)"});
    std::filesystem::remove_all(dir);
}

// Memory running out while a scene file is loaded is an error naming the file, not an abort.
// Run in a child whose address space is capped; a sanitizer build reserves too much to cap.
#ifndef __SANITIZE_ADDRESS__
TEST(SceneFileTest, RunningOutOfMemoryWhileLoadingIsAnError) {
    // Written before the fork, so the child needs no memory for making the file, only for loading
    // it.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("cw-scenefile-big-" + std::to_string(getpid()) + ".json");
    {
        // 24 MB of a one-byte array element: about 16 times that once parsed.
        std::ofstream out(file);
        // The array stands where a string belongs, so the file would be refused even with memory
        // to spare; the exact message checked at the end tells the two outcomes apart.
        out << R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": [)";
        // Each element takes two bytes with its comma, and the first goes without one to keep the
        // JSON valid.
        for (int i = 0; i < 12'000'000; ++i) out << (i ? ",0" : "0");
        out << "]}]}]}";
    }
    // Must exist before the fork so that both processes hold its ends; the error line travels back
    // through it.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        // Room for a few MB more than the process has mapped: the file's 24 MB do not fit.
        long long pages = 0;
        // The first number in statm is the process's total mapped size in pages.
        std::ifstream("/proc/self/statm") >> pages;
        // 8 << 20 is 8 MiB on top of what is already mapped, well short of the file's 24 MB.
        const auto room = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + (8 << 20));
        rlimit cap{room, room};
        // The cap applies to the child alone; the parent and the tests after this one keep their
        // limits.
        setrlimit(RLIMIT_AS, &cap);
        ScenePrepared p = prepareSceneFile(file);
        const std::string line = p.errors.empty() ? std::string("no error") : p.errors.front();
        if (write(fds[1], line.data(), line.size()) < 0) _exit(3);
        // _exit leaves without running the exit handlers and stream flushes inherited from the
        // parent. The status is 0 for a refused file, 1 for one that was built and 3 when the line
        // could not be sent.
        _exit(p.build ? 1 : 0);
    }
    // While the parent holds a write end the pipe never reports its end, and the read loop would
    // wait for ever.
    close(fds[1]);
    std::string got;
    char buf[512];
    // Reads until the child closes its end by exiting, so a line that arrives in pieces is still
    // collected whole.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove(file);
    // False when a signal ended the child, as an abort on a failed allocation would.
    ASSERT_TRUE(WIFEXITED(status)) << "the load died: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(got, file.string() + ": out of memory while loading it");
}
#endif

TEST(SceneFileTest, LongValuesAreQuotedAsShortExcerpts) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", ")" + std::string(100000, 'k') + R"(": 1}]})",
         "scene.json: /A: unknown key \"" + std::string(60, 'k') + "... (100000 bytes)\""},
        {R"({"objects": [{"name": "A", "components": [{"type": ")" + std::string(70, 't') + R"("}]}]})",
         "scene.json: /A component 0: unknown script or component \"" + std::string(60, 't') + "... (70 bytes)\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "x\u0001y"}]}]})",
         "scene.json: /A component 0: unknown script or component \"x\\x01y\""},
    };
    for (const Case& c : cases) {
        ScenePrepared p = prepareSceneText(c.text, "scene.json");
        // The whole list is compared, so each of these texts must give exactly one error.
        EXPECT_EQ(p.errors, std::vector<std::string>{c.error});
    }
    // A path of long names keeps its two ends.
    std::string nested = R"({"objects": [{"name": ")" + std::string(500, 'a') + R"(", "children": [{"name": "B", "bad": 1}]}]})";
    ScenePrepared p = prepareSceneText(nested, "scene.json");
    ASSERT_EQ(p.errors.size(), 1u);
    // The full path is 503 bytes: a slash, 500 letters and "/B". What is shown is its first 120
    // bytes, three dots and its last 120 bytes, so the object at fault stays readable at the end.
    EXPECT_EQ(p.errors[0], "scene.json: /" + std::string(119, 'a') + "..." + std::string(118, 'a') + "/B: unknown key \"bad\"");
}

TEST(SceneFileTest, MalformedOrUnknownInputNeverCrashes) {
    // Brackets 100000 deep inside a field that expects numbers; a reader that recursed once per
    // level could exhaust the stack.
    std::string deepArrays = withManager(R"("counts": )" + std::string(100000, '[') + std::string(100000, ']'));
    std::string deepChildren = R"({"objects": [)";
    // Well-formed objects nested 20000 deep, where 200 must load. The refusal must therefore come
    // from the depth and not from the syntax.
    for (int i = 0; i < 20000; ++i) deepChildren += R"({"name": "N", "children": [)";
    for (int i = 0; i < 20000; ++i) deepChildren += "]}";
    deepChildren += "]}";
    // The list goes from texts that are not JSON, through valid JSON with a wrong top level or
    // wrong types inside, to numbers no double can hold, a lone surrogate escape, bytes that are
    // not UTF-8 and a text cut off inside a string.
    const std::string inputs[] = {
        "",
        "   ",
        "[]",
        "[{\"name\": \"A\"}]",
        "null",
        "42",
        "\"text\"",
        "{",
        "}",
        "{} trailing",
        "{\"objects\": {}}",
        "{\"objects\": [1, \"x\", null, []]}",
        "{\"objects\": [{\"name\": 5}]}",
        "{\"objects\": [{\"name\": null}]}",
        "{\"objects\": [{\"name\": [\"A\"]}]}",
        "{\"objects\": [{}]}",
        "{\"objects\": [{\"name\": \"\"}]}",
        "{\"objects\": [{\"name\": \"A\", \"components\": {}}]}",
        "{\"objects\": [{\"name\": \"A\", \"components\": [5, null, {\"type\": 7}, {\"type\": null}, {}]}]}",
        "{\"objects\": [{\"name\": \"A\", \"children\": {\"name\": \"B\"}}]}",
        "{\"objects\": [{\"name\": \"A\", \"tag\": 1, \"active\": \"yes\", \"looks\": []}]}",
        "{\"templates\": 1}",
        "{\"objects\": [{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}",
        withManager("\"LevelIndex\": 1e400"),
        withManager("\"LevelIndex\": -99999999999999999999999"),
        withManager("\"speed\": -1e300"),
        withManager("\"title\": \"\\ud800\""),
        withManager("\"Level\": [[1], 2, null]"),
        withManager("\"Level\": {\"levelno\": {\"deep\": [1, 2]}}"),
        withButton("5"),
        withButton("{\"target\": 5, \"script\": 6, \"call\": 7}"),
        withButton("{\"target\": \"/A\", \"script\": \"SfFields\", \"call\": \"Pick\", \"arg\": 5}"),
        withButton("{\"target\": \"/A\", \"script\": \"Text\", \"call\": \"x\"}"),
        "{\"objects\": [{\"name\": \"\xff\xfe\"}]}",
        std::string("{\"objects\": [{\"name\": \"A\0B\"}]}", 28),
        "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"SfFields\", \"youlos\": \"/A",
        deepArrays,
        deepChildren,
    };
    int i = 0;
    for (const std::string& text : inputs) {
        // Only the first 80 bytes go into the trace, as the deep inputs run to hundreds of
        // thousands.
        SCOPED_TRACE(testing::Message() << "input " << i++ << ": " << text.substr(0, 80));
        ScenePrepared p = prepareSceneText(text, "nasty.json");
        EXPECT_FALSE(p.build);
        // Stops at the first input refused without a reason; the index in the trace tells which
        // one.
        ASSERT_FALSE(p.errors.empty());
        // Holds for every line of the list, so follow-up errors must name the file as well.
        for (auto& e : p.errors) EXPECT_EQ(e.rfind("nasty.json: ", 0), 0u) << e;
    }
}

} // namespace
