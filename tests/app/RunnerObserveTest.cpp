// What a replay can see and reach beyond widgets and keys: sounds, components,
// animators, transforms, vectors, pictures, device settings, links, quit, scene
// requests, the prelude and a second finger. Each expectation passes once and
// fails once, on a tiny scene.
#include <gtest/gtest.h>

#include <sstream>

#include "PlayText.h"
#include "RunnerSupport.h"
#include "app/HeadlessRunner.h"
#include "platform/Components.h"
#include "platform/Script.h"
#include "platform/Vehicle.h"
#include "state/PrefStore.h"
#if __has_include("platform/SceneLooks.h")
#include "platform/SceneLooks.h"
// Set only where the header exists. It switches on both the body of Sky and the skybox case in the
// table, so the two stay in step.
#define OBSERVE_SKYBOX 1
#endif

using namespace cw;
using namespace cw::app;
using namespace cwtest;

// Plays short scenarios inside the test process and checks that the runner reports what a game
// script did. Lines of the form "call /Manager ObserveProbe NAME" run the probe's registered
// methods, which make small changes to sounds, the door, settings or scenes, and later "expect"
// lines read those changes back. The probe also prints on waking and when the number of fingers
// changes, so the log shows state that no expectation reads directly. RunnerObserve resets the
// static values before a test, then examines the exit code, failures and trace that play returns.
class ObserveProbe : public Script {
public:
    // Static, so it outlives the scene and can be set by a "before" line when no probe exists yet.
    // It also outlives a test, which is why SetUp puts it back to 0.
    static int level;
    // The methods below use these references without testing them, so the scene has to bind the
    // ones a scenario will touch.
    Ref<AudioSource> music, horn;
    Ref<Animator> door;
    Ref<Image> avatar;
    Array<AudioClip> hornclips;
    int fingersSeen = 0;

    // One line carries the static, the saved value and the memory size as they stand when the
    // scene wakes, for example "awake level 4 cash 750 memory 1024". A "before" line that ran too
    // late would show its old value here. A missing Cash key reads as 0.
    void awake() override {
        print("awake level " + std::to_string(level) + " cash " + std::to_string(PrefStore::GetInt("Cash")) +
              " memory " + std::to_string(app().systemMemoryMB));
    }
    // Prints only when the count changes, not on each frame. Two touches that begin in the same
    // frame therefore give the single line "fingers 0 1", and lifting finger 1 then gives "fingers
    // 0". Exchanging one finger for another between two updates leaves the count alone and prints
    // nothing.
    void update() override {
        if (input().touchCount() != fingersSeen) {
            fingersSeen = input().touchCount();
            std::string ids;
            for (int i = 0; i < fingersSeen; ++i) ids += " " + std::to_string(input().touch(i).fingerId);
            print("fingers" + ids);
        }
    }
    void PlayMusic() { music->play(); }
    void PauseMusic() { music->pause(); }
    // Stops are counted per call: one PlayMusic and two StopMusic calls satisfy "stopped 2",
    // although the second finds the sound already stopped.
    void StopMusic() { music->stop(); }
    // The clip is changed before play, so the sound is recorded under the new name. A later stop
    // counts for track_2 and not for track_0.
    void NextTrack(std::string clip) {
        music->clip = AudioClip{clip};
        music->play();
    }
    // The index starts at 0, so ChooseHorn 1 picks the second clip, horn_2. There is no range
    // check; the scenario must pass an index that hornclips holds.
    void ChooseHorn(int i) {
        horn->clip = hornclips[i];
        horn->play();
    }
    // Sets the flag and starts the state separately, because "expect animator" reads the flag
    // while "expect animator-state" reads the state.
    void OpenDoor() {
        door->setBool("doorOpen", true);
        door->play("Open");
    }
    // Rotation is compared as an orientation, not number by number: after this turn both 0 90 0
    // and 0 -270 0 hold, while 0 92 0 with a tolerance of 1 is two degrees off and fails.
    void Turn() {
        gameObject().setRotation(Quat::euler(0, 90, 0));
        gameObject().setLocalScale(Vec3{2, 2, 2});
    }
    void Vibrate() { app().vibrate(); }
    void Link(std::string url) { app().openUrl(url); }
    // The request is recorded and the scenario goes on, so the expectations on the following lines
    // can still see it.
    void Quit() { app().quit(); }
    // Only the quality level comes from the scenario; the frame rate and sleep time-out are fixed,
    // which lets one call serve three cases.
    void Settings(int q) {
        app().qualityLevel = q;
        app().targetFrameRate = 60;
        app().sleepTimeout = -1;
    }
    // Changes a static shared by the whole process, not a value of this scene, so the fixture has
    // to undo it.
    void Tilt() { VehicleSettings::controlScheme = ControlScheme::Tilt; }
    void Load(std::string scene) { scenes().load(scene); }
    void Picture(std::string name) { avatar->sprite = Sprite{name}; }
    // Kept even without the skybox header, since describe registers it in both builds; there it
    // only swallows its argument.
    void Sky(std::string name) {
#ifdef OBSERVE_SKYBOX
        scenes().looks().skybox = Material{name};
#else
        (void)name;
#endif
    }
    // These strings are the names that scenarios use: "call" finds a method by its op name, and
    // "before static ObserveProbe.level" finds the static field. Renaming one here breaks the
    // scenario lines that mention it.
    static void describe(ClassBuilder<ObserveProbe>& c) {
        c.field("music", &ObserveProbe::music).field("horn", &ObserveProbe::horn).field("door", &ObserveProbe::door)
            .field("avatar", &ObserveProbe::avatar).field("hornclips", &ObserveProbe::hornclips)
            .op("PlayMusic", &ObserveProbe::PlayMusic).op("PauseMusic", &ObserveProbe::PauseMusic)
            .op("StopMusic", &ObserveProbe::StopMusic).op("NextTrack", &ObserveProbe::NextTrack)
            .op("ChooseHorn", &ObserveProbe::ChooseHorn).op("OpenDoor", &ObserveProbe::OpenDoor)
            .op("Turn", &ObserveProbe::Turn).op("Vibrate", &ObserveProbe::Vibrate).op("Link", &ObserveProbe::Link)
            .op("Quit", &ObserveProbe::Quit).op("Settings", &ObserveProbe::Settings).op("Tilt", &ObserveProbe::Tilt)
            .op("Load", &ObserveProbe::Load).op("Picture", &ObserveProbe::Picture).op("Sky", &ObserveProbe::Sky)
            .staticField("level", &ObserveProbe::level);
    }
};
int ObserveProbe::level = 0;
CW_REGISTER(ObserveProbe);

namespace {

struct RunnerObserve : TextPlayTest {
    RunnerObserve() : TextPlayTest("observe") {}
    // The statics are reset before the base set-up runs, so nothing in it can see values left by
    // an earlier test.
    void SetUp() override {
        ObserveProbe::level = 0;
        VehicleSettings::controlScheme = ControlScheme::Buttons;
        TextPlayTest::SetUp();
    }
    // A Tilt left behind by a case would otherwise reach later tests in the same process.
    void TearDown() override { VehicleSettings::controlScheme = ControlScheme::Buttons; }
};

// Ends in a space, so a method name and its arguments can follow directly, as in kCall +
// "ChooseHorn 1".
const std::string kCall = "call /Manager ObserveProbe ";

TEST_F(RunnerObserve, EveryNewExpectationPassesAndFailsWithWhatItFound) {
    struct Case {
        const char* name;
        std::string setup;      // commands before the two expectations
        std::string holds;      // an expectation that holds
        std::string fails;      // one that does not
        std::string found;      // what the failure reports
    };
    // Tolerances are tried from both sides. A distance of 6 matches 6.4 within 0.5 but not within
    // 0.1, and an offset of 1 matches 1.04 only when 0.05 is allowed. The last finger case relies
    // on whole-line matching: "fingers 0 1" must not count as "fingers 0", or the count would be 2
    // and the expectation meant to fail would hold.
    const Case cases[] = {
        {"played", kCall + "PlayMusic\n" + kCall + "PlayMusic", "expect sound /Music played \"track_0\" 2",
         "expect sound Music played \"track_0\" 1", "played 2 times"},
        {"played any", kCall + "PlayMusic", "expect sound /Music played \"track_0\"",
         "expect sound /Music played \"track_1\"", "played 0 times"},
        {"paused", kCall + "PlayMusic\n" + kCall + "PauseMusic", "expect sound /Music paused 1",
         "expect sound /Music stopped", "stopped 0 times"},
        {"stopped", kCall + "PlayMusic\n" + kCall + "StopMusic\n" + kCall + "StopMusic",
         "expect sound /Music stopped 2", "expect sound /Music paused 1", "paused 0 times"},
        {"paused with its clip", kCall + "PlayMusic\n" + kCall + "PauseMusic",
         "expect sound /Music paused \"track_0\" 1", "expect sound /Music paused \"track_1\"", "paused 0 times"},
        {"stopped with its clip", kCall + "NextTrack track_2\n" + kCall + "PlayMusic\n" + kCall + "StopMusic",
         "expect sound /Music stopped \"track_2\"", "expect sound /Music stopped \"track_0\" 1", "stopped 0 times"},
        {"playing", kCall + "PlayMusic", "expect sound /Music playing", "expect sound /Music silent",
         "it is playing \"track_0\""},
        {"silent when paused", kCall + "PlayMusic\n" + kCall + "PauseMusic", "expect sound /Music silent",
         "expect sound /Music playing", "it is paused"},
        {"music track", kCall + "NextTrack track_2", "expect clip /Music \"track_2\"", "expect clip /Music \"track_0\"",
         "the clip is \"track_2\""},
        {"horn chosen", "set pref int horn 1\n" + kCall + "ChooseHorn 1", "expect sound /Horn played \"horn_2\" 1",
         "expect clip /Horn \"horn_1\"", "the clip is \"horn_2\""},
        {"picture", kCall + "Picture avatar3", "expect picture /Canvas/Avatar \"avatar3\"",
         "expect picture /Canvas/Avatar \"avatar0\"", "the picture is \"avatar3\""},
        {"picture field", "", "expect field /Canvas/Avatar Image.sprite \"avatar0\"",
         "expect field /Canvas/Avatar Image.sprite \"<picture>\"", "it is \"avatar0\""},
        {"clip field", "", "expect field /Music AudioSource.clip \"track_0\"",
         "expect field /Music AudioSource.clip \"\"", "it is \"track_0\""},
        {"enabled", "", "expect enabled /Body MeshRenderer", "expect disabled /Body MeshRenderer", "it is enabled"},
        {"disable", "disable /Body MeshRenderer", "expect disabled /Body MeshRenderer",
         "expect enabled /Body MeshRenderer", "it is disabled"},
        {"enable collider", "enable /Shut BoxCollider", "expect enabled /Shut BoxCollider",
         "expect disabled /Shut BoxCollider", "it is enabled"},
        {"disable script", "disable /Manager ObserveProbe", "expect disabled /Manager ObserveProbe",
         "expect enabled /Manager ObserveProbe", "it is disabled"},
        {"no such component", "", "expect enabled /Music AudioSource", "expect enabled /Music Animator",
         "/Music has no Animator"},
        {"animator", kCall + "OpenDoor", "expect animator /Door \"doorOpen\" true",
         "expect animator /Door \"doorClose\" true", "\"doorClose\" is false"},
        {"set animator", "set animator /Door \"FUEL1\" true", "expect animator /Door \"FUEL1\" true",
         "expect animator /Door \"FUEL1\" false", "\"FUEL1\" is true"},
        {"animator state", kCall + "OpenDoor", "expect animator-state /Door \"Open\"",
         "expect animator-state /Door \"Closed\"", "the state is \"Open\""},
        {"rotation", kCall + "Turn", "expect rotation /Manager 0 90 0", "expect rotation /Manager 0 0 0 1",
         "it is rotated 0 90 0"},
        {"rotation as another triple", kCall + "Turn", "expect rotation /Manager 0 -270 0",
         "expect rotation /Manager 0 92 0 1", "it is rotated"},
        {"scale", kCall + "Turn", "expect scale /Manager 2 2 2", "expect scale /Manager 1 1 1",
         "its scale is 2 2 2"},
        {"vector field", "", "expect field /Cam ChaseCamera.TPSOffset 0 1.5 -2",
         "expect field /Cam ChaseCamera.TPSOffset 0 1.5 -2.1 0.05", "it is 0 1.5 -2"},
        {"vector field set", "set field /Cam ChaseCamera.TPSOffset 1 2 3",
         "expect field /Cam ChaseCamera.TPSOffset 1.04 2 3 0.05", "expect field /Cam ChaseCamera.TPSOffset 1.04 2 3",
         "it is 1 2 3"},
        {"float field tolerance", "", "expect field /Cam ChaseCamera.TPSDistance 6.4 0.5",
         "expect field /Cam ChaseCamera.TPSDistance 6.4 0.1", "it is 6"},
        {"control scheme", kCall + "Tilt", "expect control-scheme Tilt", "expect control-scheme Buttons",
         "the ControlScheme is Tilt"},
        {"quality", kCall + "Settings 2", "expect quality 2", "expect quality 0", "the quality level is 2"},
        {"frame rate", kCall + "Settings 2", "expect frame-rate 60", "expect frame-rate -1",
         "the frame-rate target is 60"},
        {"sleep", kCall + "Settings 2", "expect sleep-timeout -1", "expect sleep-timeout -2",
         "the sleep time-out is -1"},
        {"vibrations", kCall + "Vibrate\n" + kCall + "Vibrate", "expect vibrations 2", "expect vibrations 1",
         "vibrated 2 times"},
        {"link", kCall + "Link https://example.org/store", "expect link \"https://example.org/store\" 1",
         "expect no-link \"https://example.org/store\"", "opened 1 time"},
        {"no link", "", "expect no-link \"https://example.org/store\"", "expect link \"https://example.org/store\"",
         "opened 0 times"},
        {"quit", kCall + "Quit", "expect quit", "expect no-quit", "a quit was requested"},
        {"no quit", "", "expect no-quit", "expect quit", "no quit was requested"},
        {"not requested", "", "expect not-requested Observe", "expect requested Second",
         "no load of it was asked for"},
        {"requested again", "press /Canvas/Load\n" + kCall + "Load Observe", "expect requested Second",
         "expect not-requested Observe", "asked for 1 time"},
        {"two fingers", "touch began 10 10\ntouch began 200 10 finger 1\nwait 0.04", "expect log \"fingers 0 1\"",
         "expect log \"fingers 1\"", "not printed"},
        {"second finger lifts", "touch began 10 10\ntouch began 200 10 finger 1\nwait 0.04\ntouch ended 200 10 finger 1\n"
                                "wait 0.04",
         "expect log \"fingers 0\"", "expect log-count \"fingers 0\" 2", "printed 1 time"},
#ifdef OBSERVE_SKYBOX
        {"skybox", kCall + "Sky skysnow", "expect skybox \"skysnow\"", "expect skybox \"\"", "the skybox is \"skysnow\""},
#endif
    };
    for (const Case& c : cases) {
        // Names the case in a failure report, since they share the same checks.
        SCOPED_TRACE(c.name);
        std::string text = c.setup + (c.setup.empty() ? "" : "\n") + c.holds + "\n" + c.fails + "\n";
        // The failing expectation is the last line and ends in a newline, so the number of
        // newlines is its line number. For "played", two calls and two expectations make four, and
        // the failure must start with "observe.scn:4 ".
        int failLine = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        Played p = play(text);
        EXPECT_EQ(p.code, 1) << p.trace;
        // One failure only: together with the line number below, this shows that the set-up and
        // the first expectation both went through.
        ASSERT_EQ(p.failures.size(), 1u) << p.trace;
        EXPECT_EQ(p.failures[0].rfind("observe.scn:" + std::to_string(failLine) + " ", 0), 0u) << p.failures[0];
        EXPECT_NE(p.failures[0].find(c.found), std::string::npos) << p.failures[0];
    }
}

TEST_F(RunnerObserve, CommandsThatCannotActAreFailures) {
    // A command that finds no component or object counts as a failure but does not end the run.
    // The three faults are reported in script order, and the valid last line adds none.
    Played p = play(
        "disable /Music Animator\nenable /Nowhere MeshRenderer\nset animator /Music \"doorOpen\" true\n"
        "expect enabled /Music AudioSource\n");
    EXPECT_EQ(p.code, 1);
    ASSERT_EQ(p.failures.size(), 3u) << p.trace;
    EXPECT_NE(p.failures[0].find("/Music has no Animator"), std::string::npos) << p.failures[0];
    EXPECT_NE(p.failures[1].find("no object \"/Nowhere\""), std::string::npos) << p.failures[1];
    EXPECT_NE(p.failures[2].find("/Music has no Animator"), std::string::npos) << p.failures[2];
}

TEST_F(RunnerObserve, BeforeLinesAreInPlaceWhenTheFirstSceneWakes) {
    // The "before" lines may follow another header, here "seed 2". The probe's log line proves the
    // first three values were set in time, and the quoted name checks that a space survives.
    Played p = play(
        "before pref int Cash 750\nbefore static ObserveProbe.level 4\nbefore memory 1024\n"
        "seed 2\nbefore pref string Name \"Ana B\"\n"
        "expect log \"awake level 4 cash 750 memory 1024\"\nexpect pref string Name \"Ana B\"\n");
    EXPECT_EQ(p.code, 0) << p.trace;
    // They run once the store is open, before the scene's objects are built.
    size_t before = p.trace.find("before static ObserveProbe.level 4");
    size_t scene = p.trace.find("scene: Observe");
    ASSERT_NE(before, std::string::npos) << p.trace;
    EXPECT_LT(before, scene) << p.trace;
}

TEST_F(RunnerObserve, BeforeDeleteRemovesAKeyKeptFromAnEarlierRun) {
    {
        // The inner block destroys this store before play opens the same file, and commit writes
        // the key out first.
        PrefStore store(config.storeFile);
        store.setInt("Cash", 90);
        store.commit();
    }
    // Cash 0 is what a missing key reads as; had the delete not run, the probe would print the 90
    // saved above. Level 0 comes from SetUp, and 4096 is the memory size when no "before memory"
    // line changes it.
    Played p = play("before delete pref Cash\nexpect log \"awake level 0 cash 0 memory 4096\"\nexpect pref absent Cash\n");
    EXPECT_EQ(p.code, 0) << p.trace;
}

TEST_F(RunnerObserve, OneFailedSceneLoadIsOneError) {
    // The broken scene's two faults are listed under its one error.
    Played p = play(kCall + "Load Broken\nwait 0.04\nexpect errors 1\n" + kCall + "Load Nowhere\nwait 0.04\nexpect errors 2\n");
    EXPECT_EQ(p.code, 0) << p.trace;
    EXPECT_TRUE(has(p, "error: scene \"Broken\" could not be loaded")) << p.trace;
}

TEST_F(RunnerObserve, ContactsThePhysicsWouldNotReportAreDeliveredWithAWarning) {
    // The first contact is one the physics could have made and the other three are not, yet they
    // are delivered too, as the expected contact with /Shut shows. "expect no-warnings" still
    // holds at the end, so the runner's own scenario warnings are kept apart from the ones it
    // counts.
    Played p = play(
        "place /Manager 10 0 1\nenter /Manager /Stop\n"   // inside: no warning
        "enter /Manager /Shut\n"                         // disabled collider
        "place /Manager 40 0 0\nstay /Manager /Stop\n"   // far outside
        "enter /Manager /Music\n"                        // no collider at all
        "expect contact enter /Manager /Shut\nexpect no-warnings\n");
    EXPECT_EQ(p.code, 0) << p.trace;
    // The quiet case matters as much as the loud ones: /Manager was placed inside /Stop first, so
    // a warning here would be a false alarm.
    EXPECT_FALSE(has(p, "scenario warning: enter /Manager /Stop")) << p.trace;
    EXPECT_TRUE(has(p, "] scenario warning: enter /Manager /Shut: /Shut's collider is disabled; delivered anyway\n"))
        << p.trace;
    EXPECT_TRUE(has(p, "] scenario warning: stay /Manager /Stop: /Manager is not in the volume /Stop; delivered anyway\n"))
        << p.trace;
    EXPECT_TRUE(has(p, "] scenario warning: enter /Manager /Music: /Music has no collider; delivered anyway\n")) << p.trace;
}

} // namespace
