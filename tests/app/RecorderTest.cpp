// The window's session recorder, driven as the window drives it (a 60 Hz loop of
// device input, widget presses and clock time) against a small scene, then its file
// replayed by the headless runner: the replay must end where the session ended.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "RunnerSupport.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Recorder.h"
#include "app/ScenarioSyntax.h"
#include "platform/Components.h"
#include "platform/SceneFile.h"
#include "platform/Script.h"
#include "state/PrefStore.h"

using namespace cw;
using namespace cw::app;
using namespace cwtest;

// Turns everything the player does into saved keys, so a replay that goes another
// way ends with other keys.
class RecordProbe : public Script {
public:
    // Bound by the field name given in `describe`, and read in every update, so a scene using this
    // script has to supply a slider.
    Ref<Slider> volume;
    float distance = 0, steering = 0;

    void start() override {
        // The roll depends on the random seed, so a replay run with another seed is very likely to
        // end with another value.
        PrefStore::SetInt("Roll", random().range(0, 1000000));
        // Makes the machine's memory part of the result; a replay matches if the recording carries
        // that figure over.
        PrefStore::SetInt("Memory", app().systemMemoryMB);
        // Removes a key that the session starts with, so the recording has to state an absence as
        // well as values.
        PrefStore::DeleteKey("Gone");
    }
    void update() override {
        // Sums input over time, so both the strength of an input and the number of frames it was
        // held show in the saved total.
        distance += input().throttle * time().deltaTime;
        steering += input().steer * time().deltaTime;
        PrefStore::SetFloat("Distance", distance);
        PrefStore::SetFloat("Steering", steering);
        PrefStore::SetFloat("Volume", volume->value());
        if (input().backKeyDown()) {
            PrefStore::SetInt("Backs", PrefStore::GetInt("Backs") + 1);
            // The frame number is saved beside the count, so a press that arrives on the wrong
            // frame is caught even when the number of presses is right.
            PrefStore::SetInt("BackAt", static_cast<int>(time().frameCount));
        }
        // The frame input starts on: a replay one frame late ends with other keys.
        if (input().throttle != 0 && !PrefStore::HasKey("DriveFrom")) PrefStore::SetInt("DriveFrom", static_cast<int>(time().frameCount));
        // Each finger is written as id:phase@x,y with the position cut to whole numbers, and a bar
        // closes the frame.
        std::string touches;
        for (int i = 0; i < input().touchCount(); ++i) {
            const Touch& t = input().touch(i);
            touches += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
                       std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y)) + " ";
        }
        // Appends to what is stored, so the key holds the whole history in order. Frames without a
        // finger add nothing.
        if (!touches.empty()) PrefStore::SetString("Touches", PrefStore::GetString("Touches") + touches + "| ");
    }
    // Adds to the stored count, so the value before the session matters: with 10 at the start and
    // 113 at the end, the two buttons pressed add 103 between them.
    void Add(int n) {
        PrefStore::SetInt("Count", PrefStore::GetInt("Count") + n);
        PrefStore::SetInt("AddedAt", static_cast<int>(time().frameCount));
    }
    void Load(std::string scene) { scenes().load(scene); }
    // The names given here are how content refers to the field and the operations, so renaming one
    // means changing the scene files too.
    static void describe(ClassBuilder<RecordProbe>& c) {
        c.field("volume", &RecordProbe::volume).op("Add", &RecordProbe::Add).op("Load", &RecordProbe::Load);
    }
};
CW_REGISTER(RecordProbe);

namespace {

std::string readFile(const fs::path& f) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

using Keys = std::map<std::string, PrefStore::Value, std::less<>>;

// What a session leaves behind: its file, and the end state that a replay of that file must reach.
struct Session {
    std::string text;  // the recording
    Keys keysAtEnd;
    std::string sceneAtEnd;
};

// The window's loop, at 60 Hz, with what a player does on given iterations.
Session record(const fs::path& file, int iterations) {
    std::ostringstream traceText;
    Trace trace(traceText);
    HeadlessServices hs(trace);
    // An unusual figure, so that the line in the recording can have come from here alone.
    hs.app.systemMemoryMB = 1234;
    std::unique_ptr<PrefStore> store = PrefStore::inMemory();
    // Old and Ratio are not touched again, so they must appear among the starting values and not
    // among the expectations. The quotes in Gone test the escaping.
    store->setInt("Old", 5);
    store->setInt("Count", 10);
    store->setFloat("Ratio", 0.1f);
    store->setString("Gone", "soon \"quoted\"");
    std::string error;
    // The seed written to the file must be the one given to `hs.random` below, or the replay would
    // roll other numbers.
    std::unique_ptr<Recorder> recorder = Recorder::open(file, 7, error);
    EXPECT_TRUE(recorder) << error;
    Session s;
    {
        // The world has a block of its own so that it is gone before the store and the file are
        // read. It uses the services, so they are declared outside and outlive it.
        World world(hs.services());
        hs.random.seed(7);
        Content content = Content::open(fixture("record"));
        content.attach(world);
        // Comes before the load, so the starting values are taken before any script of the scene
        // can change the store.
        recorder->begin("Desk", *store, hs.input, hs.app);
        world.scenes().load("Desk");
        InputService& in = hs.input;
        auto button = [&](const char* path) { return world.find(path)->getComponent<Button>(); };
        for (int i = 0; i < iterations; ++i) {
            // One-frame input is cleared on each pass and set again where wanted, as a device
            // reports it afresh.
            in.backKey = false;
            in.touches.clear();
            // The three inputs change at passes 10, 30, 36, 40 and 44, which gives the five
            // `drive` lines that a later test counts. The steering overlaps the throttle, so both
            // have to be carried in one line.
            in.throttle = i >= 10 && i < 40 ? 1.0f : 0.0f;
            in.steer = i >= 30 && i < 36 ? -0.5f : 0.0f;
            in.brake = i >= 40 && i < 44 ? 0.25f : 0.0f;
            if (i == 45) in.backKey = true;
            // A device's list: one finger, a second joins, the first moves, both lift.
            if (i >= 20 && i <= 28) in.touches.push_back({0, i == 20 ? TouchPhase::Began : i == 26 ? TouchPhase::Moved
                                                              : i == 28 ? TouchPhase::Ended : TouchPhase::Stationary,
                                                          Vec3{i >= 26 ? 110.0f : 100.0f, i >= 26 ? 205.0f : 200.0f, 0},
                                                          Vec3{i == 26 ? 10.0f : 0.0f, i == 26 ? 5.0f : 0.0f, 0}});
            // The second finger joins at pass 23 while the first is held, and both lift at 28, so
            // one frame's list must hold two endings.
            if (i >= 23 && i <= 28) in.touches.push_back({1, i == 23 ? TouchPhase::Began : i == 28 ? TouchPhase::Ended
                                                                                                    : TouchPhase::Stationary,
                                                          Vec3{640, 360, 0}, Vec3{}});
            // Widgets act before the frame, as the window applies its presses.
            if (i == 15) button("/Canvas/Add")->click();
            if (i == 16) button("/Canvas/Two words")->click();
            // The same value is set on two passes running; the recording should hold one `slide`
            // line for both.
            if (i >= 18 && i <= 19) world.find("/Canvas/Volume")->getComponent<Slider>()->slide(0.75f);
            // The scene changes with 30 passes still to run, so the recording has to go on across
            // a load.
            if (i == 60) button("/Canvas/Next")->click();
            // Passes last 1/60 s while recorded frames last 0.02 s, so some passes run no frame.
            // Over 90 passes, 1.5 seconds give about 75 frames.
            recorder->step(world, in, 1.0 / 60.0);
        }
        // Writes the expected end from the live world and the store, so it must come before either
        // is torn down or changed.
        recorder->end(world, *store, hs.app);
        s.sceneAtEnd = world.scenes().activeName();
    }
    s.keysAtEnd = store->values();
    // The recorder is let go before its file is read, so the text is what it finally left on disk.
    recorder.reset();
    s.text = readFile(file);
    return s;
}

struct Replayed {
    // Stays at -1 when the replay did not parse or start, which no test here takes for a result.
    int code = -1;
    int passed = 0;
    std::string trace;
    Keys keys;
};

Replayed replay(const fs::path& file, const fs::path& data) {
    Replayed r;
    scenario::ParseResult parsed = scenario::loadScenario(file);
    if (!parsed.scenario) {
        for (auto& e : parsed.errors) ADD_FAILURE() << e;
        return r;
    }
    const scenario::Scenario& sc = *parsed.scenario;
    RunnerConfig config;
    config.content = fixture("record");
    config.storeFile = data / "progress.db";
    // Store, seed and frame length come from the recording and are handed over through the config;
    // a file without a seed line gets 1.
    config.fresh = sc.storeFresh;
    config.seed = sc.seed.value_or(1);
    config.frame = sc.frame.value_or(scenario::kDefaultFrame);
    std::ostringstream out;
    {
        // The block ends the runner before the same store file is opened again below.
        HeadlessRunner runner(config, out);
        // The prelude holds what must be in place before the scene starts, so it is set ahead of
        // `start`.
        runner.setPrelude(sc.prelude);
        std::string error;
        if (!runner.start(sc.scene.value_or(""), error)) {
            ADD_FAILURE() << error << "\n" << out.str();
            return r;
        }
        r.code = runner.play(sc);
        r.passed = runner.passed();
    }
    r.trace = out.str();
    // Read back from disk, so the comparison covers what was really saved and not just what the
    // runner held in memory.
    PrefStore saved(data / "progress.db");
    r.keys = saved.values();
    return r;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    // Searching goes on one character after each match, so neighbouring lines that both begin with
    // a newline are each counted.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Recorder, ASessionReplaysHeadlessToTheSameSceneAndSavedKeys) {
    TempDir tmp;
    Session s = record(tmp / "session.scn", 90);
    ASSERT_EQ(s.sceneAtEnd, "Yard");
    // The session itself did what the player did.
    EXPECT_EQ(std::get<std::int32_t>(s.keysAtEnd.at("Count")), 113);
    EXPECT_EQ(std::get<std::int32_t>(s.keysAtEnd.at("Backs")), 1);
    EXPECT_FLOAT_EQ(std::get<float>(s.keysAtEnd.at("Volume")), 0.75f);

    Replayed r = replay(tmp / "session.scn", tmp / "data");
    EXPECT_EQ(r.code, 0) << s.text << r.trace;
    // Every expectation in the file must have been reached and passed; a replay that ended early
    // with code 0 would fall short here.
    EXPECT_EQ(r.passed, count(s.text, "\nexpect ")) << r.trace;
    // Compares all keys, floats included, without a tolerance: replayed frames have to repeat the
    // arithmetic exactly.
    EXPECT_EQ(r.keys, s.keysAtEnd) << s.text << r.trace;
}

TEST(Recorder, TheFileHoldsTheStartTheInputAsItChangesAndTheEnd) {
    TempDir tmp;
    Session s = record(tmp / "session.scn", 90);
    const std::string& t = s.text;
    // The newline on both sides makes each entry match a whole line, so `drive 1 0 0` cannot be
    // found inside a longer one.
    for (const char* line : {"\nscene Desk\n", "\nframe 0.02\n", "\nseed 7\n", "\nstore fresh\n", "\nbefore memory 1234\n",
                             "\nbefore pref int Old 5\n", "\nbefore pref float Ratio 0.1\n",
                             "\nbefore pref string Gone \"soon \\\"quoted\\\"\"\n",
                             "\npress /Canvas/Add\n", "\npress \"/Canvas/Two words\"\n", "\nslide /Canvas/Volume 0.75\n",
                             "\ndrive 1 0 0\n", "\ndrive 1 -0.5 0\n", "\ndrive 0 0 0.25\n", "\nkey back\n",
                             "\ntouch began 100 200\n", "\ntouch began 640 360 finger 1\n", "\ntouch moved 110 205 10 5\n",
                             "\ntouch ended 110 205\n", "\ntouch ended 640 360 finger 1\n", "\npress /Canvas/Next\n",
                             "\nexpect scene Yard\n", "\nexpect pref int Count 113\n", "\nexpect pref absent Gone\n",
                             "\nexpect no-quit\n"})
        EXPECT_NE(t.find(line), std::string::npos) << "missing" << line << "in:\n" << t;
    // Only changes: a held slider and held input are written once; unchanged keys not at all.
    EXPECT_EQ(count(t, "slide "), 1) << t;
    EXPECT_EQ(count(t, "\ndrive "), 5) << t;  // on, steered, straight again, braking, off
    EXPECT_EQ(count(t, "key back"), 1) << t;
    EXPECT_EQ(count(t, "expect pref int Old"), 0) << t;
    EXPECT_EQ(count(t, "expect pref float Ratio"), 0) << t;
    // Times only go up, as the format requires.
    std::istringstream lines(t);
    std::string line;
    double last = 0;
    // Strictly rising: two events on the same frame must share a stamp, and the first stamp must
    // be above 0.
    while (std::getline(lines, line))
        if (line.rfind("at ", 0) == 0) {
            double at = std::stod(line.substr(3));
            EXPECT_GT(at, last) << line;
            last = at;
        }
    // The session lasts 1.5 seconds, so a last stamp above 1.4 shows that the recording runs up to
    // its end.
    EXPECT_GT(last, 1.4);
}

// A replay that goes another way is caught by the recorded end.
TEST(Recorder, AReplayThatLosesAnInputFailsAtTheEnd) {
    TempDir tmp;
    Session s = record(tmp / "session.scn", 90);
    // `drop` is a whole line with its newline, and `failure` is the start of the expectation that
    // must notice the loss.
    struct Case {
        const char* drop;
        const char* failure;
    };
    const Case cases[] = {
        {"key back\n", "expect pref int Backs 1"},
        {"press \"/Canvas/Two words\"\n", "expect pref int Count 113"},
        {"touch began 640 360 finger 1\n", "expect pref string Touches"},
        {"drive 1 -0.5 0\n", "expect pref float Steering"},
    };
    for (const Case& c : cases) {
        std::string text = s.text;
        size_t at = text.find(c.drop);
        ASSERT_NE(at, std::string::npos) << c.drop;
        // Takes out the first match alone. Without `drive 1 -0.5 0` the earlier `drive 1 0 0`
        // stays in force, so the steering total misses its share.
        text.erase(at, std::string(c.drop).size());
        writeFile(tmp / "cut.scn", text);
        // The cases share one data folder; the `store fresh` line left in the text asks for a new
        // store each time.
        Replayed r = replay(tmp / "cut.scn", tmp / "cut-data");
        EXPECT_EQ(r.code, 1) << c.drop;
        EXPECT_NE(r.trace.find("FAIL  " + std::string(c.failure)), std::string::npos) << c.drop << r.trace;
    }
}

// Every input lands on the frame it was recorded on: the same replay one frame late fails.
TEST(Recorder, AReplayWhoseStampsAreOneFrameLateFailsAtTheEnd) {
    TempDir tmp;
    Session s = record(tmp / "session.scn", 90);
    std::istringstream lines(s.text);
    std::string line, late;
    int stamps = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("at ", 0) == 0) {
            // Adds one frame of 0.02 to each stamp and leaves all other lines alone, so the inputs
            // keep their order and spacing. Rounding to float first avoids writing out the stray
            // digits of a double sum.
            line = "at " + exactNumber(static_cast<float>(std::stod(line.substr(3)) + 0.02));
            ++stamps;
        }
        late += line + "\n";
    }
    // Guards the test itself: with few or no stamps found, the text would be hardly changed.
    ASSERT_GT(stamps, 5);
    writeFile(tmp / "late.scn", late);
    Replayed r = replay(tmp / "late.scn", tmp / "late-data");
    EXPECT_EQ(r.code, 1) << late;
    // These keys store frame numbers, which shift when the totals may not.
    for (const char* key : {"AddedAt", "DriveFrom", "BackAt"})
        EXPECT_NE(r.trace.find("FAIL  expect pref int " + std::string(key)), std::string::npos) << key << r.trace;
}

TEST(Recorder, FramesArePacedByTheClockAndOneFrameInputIsNeverLost) {
    TempDir tmp;
    std::string error;
    std::unique_ptr<Recorder> r = Recorder::open(tmp / "pace.scn", 1, error);
    ASSERT_TRUE(r);
    InputService in;
    struct Step {
        double seconds;
        bool back;
        int frames;
    };
    // The times add up from step to step. After the third, 0.041 s have passed and two frames of
    // 0.02 have run; after the fourth, 0.091 s and four frames. Changing one step therefore shifts
    // what the later ones should give.
    const Step steps[] = {
        {0.001, false, 1},   // the first frame comes at once
        {0.019, false, 0},   // the first frame went ahead of the clock
        {0.021, false, 1},
        {0.05, false, 2},    // 0.01 s carried over
        {0.005, false, 0},
        {0.004, true, 1},    // the back key waits for no clock
        {0.005, false, 0},   // that frame is paid back
        {5.0, false, Recorder::kMaxCatchUp},  // a stall is not caught up
        {0.001, false, 0},
    };
    int i = 0;
    for (const Step& s : steps) {
        in.backKey = s.back;
        // Must be called once per pass, even when no frame comes of it, because it also takes in
        // the time that passed.
        int n = r->framesDue(s.seconds, in);
        EXPECT_EQ(n, s.frames) << "step " << i;
        // Each due frame is wrapped in the same pair of calls, with no world between them, so the
        // pacing is tested alone.
        for (int k = 0; k < n; ++k) {
            r->beforeFrame(in);
            r->afterFrame(in);
        }
        // The key must be used up by the frame that carried it, or it would act again on the next.
        EXPECT_FALSE(in.backKey) << "step " << i;
        ++i;
    }
}

TEST(Recorder, NumbersAreWrittenSoTheyReadBackToTheSameFloat) {
    // The list takes in a third, which has no finite decimal form, a literal that float rounds to
    // 16777216, and a value near the top of the float range.
    for (float v : {0.0f, 1.0f, -1.0f, 0.1f, 0.75f, 1.0f / 3.0f, -0.123456789f, 1e-7f, 16777217.0f, 3.4e38f}) {
        std::string text = exactNumber(v);
        double back = 0;
        ASSERT_TRUE(scenario::parseNumber(text, back)) << text;
        // The text is read as a double and then narrowed, so it needs enough digits to land on the
        // same float again.
        EXPECT_EQ(static_cast<float>(back), v) << text;
    }
    // Exact does not mean long: a value with a short decimal form is written in that form.
    EXPECT_EQ(exactNumber(0.5f), "0.5");
    EXPECT_EQ(scenarioWord("/Canvas/Play"), "/Canvas/Play");
    // A blank, a leading # and an empty word each call for quotes; a plain path goes without.
    EXPECT_EQ(scenarioWord("/Canvas/Two words"), "\"/Canvas/Two words\"");
    EXPECT_EQ(scenarioWord("#Template/Body"), "\"#Template/Body\"");
    EXPECT_EQ(scenarioWord(""), "\"\"");
}

TEST(Recorder, TheHelpNamesTheOption) {
    EXPECT_NE(helpText().find("--record FILE"), std::string::npos) << helpText();
}

TEST(Recorder, AFileThatCannotBeWrittenIsRefusedWithAMessage) {
    TempDir tmp;
    std::string error;
    // The parent folder does not exist. `open` must return null and fill in the message, neither
    // creating the folder nor throwing.
    EXPECT_FALSE(Recorder::open(tmp / "missing-folder" / "s.scn", 1, error));
    EXPECT_NE(error.find("cannot write the recording"), std::string::npos) << error;
}

} // namespace
