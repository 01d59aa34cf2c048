/*
 * Runs the start-up screens through simulated time and checks when they load the next scene and
 * what they do on the way. Single screens are opened through a small scene built in code, with a
 * table giving the wait, target and ad calls of the timed ones. Further tests cover the launch
 * events, a progress bar stepped in exact frames, and an analytics answer that arrives late or
 * from another thread. The last group loads the real scene files and follows the whole chain to a
 * working main menu. Tests that depend on preferences create an in-memory store before their
 * world, and worlds sharing one store act as successive launches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frontend/FirstLoading.h"
#include "frontend/Loading.h"
#include "frontend/MainMenuScript_Quorvel.h"
#include "frontend/NewBehaviourScript.h"
#include "frontend/Splash.h"
#include "frontend/Splashloding_Lumbrix.h"
#include "frontend/int_inl.h"
#include "frontend/splash.h"
#include "frontend/splash1_Lumbrix.h"
#include "frontend/splash2_Lumbrix.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

using Calls = std::vector<std::string>;
const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

// Builds `fn` as scene "Test" in `t` and steps its first frame, so the screen has started.
void open(TestWorld& t, std::function<void(World&)> fn, double dt = 0.02) {
    t.world.scenes().registerScene("Test", std::move(fn));
    t.world.scenes().load("Test");
    t.step(dt);
}

// ---- launch events ----------------------------------------------------------------

void launchWithSplash(TestWorld& t) {
    // The lower-case splash, which logs launch events and moves on after 6 s, is a different type
    // from Splash, which fills a bar and loads nothing. Both headers are included, so the case of
    // the name matters.
    open(t, [](World& w) { w.create("Launch").addComponent<splash>().Scenename = "Next"; });
}

TEST(StartupLaunch, FirstLaunchIsCountedOnceLaterLaunchesOnlyOpen) {
    auto store = PrefStore::inMemory();
    {
        // The inner scope ends this world before the next launch begins, while the store outside
        // it keeps the first-launch mark.
        TestWorld first;
        launchWithSplash(first);
        EXPECT_EQ(first.rec.analytics.events, (Calls{"app_open", "startFirstTime"}));
        EXPECT_EQ(PrefStore::GetInt("firstStart"), 1);
        // Runs past the screen's 6 s wait, so neither waiting nor asking for the next scene may
        // log the events again.
        first.run(7);
        EXPECT_EQ(first.rec.analytics.events, (Calls{"app_open", "startFirstTime"})) << "once per visit";
    }
    // Two later launches, to show that the second one leaves the mark in place for the third.
    for (int launch = 2; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        TestWorld later;
        launchWithSplash(later);
        EXPECT_EQ(later.rec.analytics.events, (Calls{"app_open"}));
        EXPECT_EQ(PrefStore::GetInt("firstStart"), 1);
    }
}

// ---- timed chains -------------------------------------------------------------------

struct ChainCase {
    const char* name;
    // Puts the screen under test on the given object. The world is passed as well for screens that
    // need further objects, such as a cover.
    std::function<void(World&, GameObject&)> add;
    // Copied to the ad recorder before the scene opens; false gives the run without ads.
    bool ramOk;
    double wait;            // seconds from start to the load
    std::string next;       // the scene it loads
    bool setsTimeScale;     // started at time scale 0, the chain must still run
    bool keepsAwake;
    // Full recordings, not differences: the end list repeats the start calls and adds what came by
    // the time of the load. Order counts in the comparison.
    Calls adsAtStart, adsAtEnd;
};

// For screens that need no fields set. The unused world parameter keeps the signature that the
// table's add field expects.
template <class T>
void plain(World&, GameObject& o) { o.addComponent<T>(); }

void addLoading(World&, GameObject& o) {
    auto& l = o.addComponent<Loading>();
    l.sound = &o.addComponent<AudioSource>();
    l.scenename = "Next";
}

// Has to be defined before the table, which copies it during static initialisation; within one
// source file that runs in order of definition. It serves as both the start and the end list
// because loading the next scene adds no ad call.
const Calls kLoadingAds{"show bottom-left", "show top-left", "interstitial"};

// Values follow the field order of ChainCase, and the two neighbouring booleans are easy to swap
// unnoticed. The splash1_Lumbrix row, for example, reads: ads possible, 6 s, then
// "Splash_LOdings2", started at time scale 0, keeps the device awake, no ad calls.
const std::vector<ChainCase> kChains = {
    {"NewBehaviourScript", plain<NewBehaviourScript>, true, 5, "Splash1", false, false, {}, {}},
    {"splash", [](World&, GameObject& o) { o.addComponent<splash>().Scenename = "Next"; }, true, 6, "Next", false,
     false, {}, {}},
    {"splash1_Lumbrix", plain<splash1_Lumbrix>, true, 6, "Splash_LOdings2", true, true, {}, {}},
    {"Splashloding_Lumbrix", plain<Splashloding_Lumbrix>, true, 5, "MainMenu", true, true, {"interstitial"},
     {"interstitial", "hide top-left"}},
    // Without ads the banner is still asked to go: a level may have left it up.
    {"Splashloding_Lumbrix without ads", plain<Splashloding_Lumbrix>, false, 5, "MainMenu", true, true, {},
     {"hide top-left"}},
    {"splash2_Lumbrix", plain<splash2_Lumbrix>, true, 6, "profile", true, false, {}, {}},
    {"FirstLoading",
     [](World& w, GameObject& o) {
         GameObject& cover = w.create("Cover");
         // Hidden at first, so the later check proves that the screen turned it on.
         cover.setActive(false);
         o.addComponent<FirstLoading>().loading = cover.ref();
     },
     true, 4, "Privicypanel", false, false, {}, {}},
    {"Loading", addLoading, true, 6, "Next", false, false, kLoadingAds, kLoadingAds},
    {"Loading without ads", addLoading, false, 6, "Next", false, false, {}, {}},
};

TEST(StartupChain, EachScreenWaitsItsTimeThenLoadsItsSceneOnce) {
    auto store = PrefStore::inMemory();
    for (const ChainCase& c : kChains) {
        SCOPED_TRACE(c.name);
        TestWorld t;
        t.rec.ads.ram_ok = c.ramOk;
        // Set before the scene opens, so the screen's start meets a stopped clock. The check for 1
        // below covers both kinds of row: those that must restore the scale and those that must
        // leave it alone.
        t.world.time().timeScale = c.setsTimeScale ? 0.0f : 1.0f;
        // An empty target lets the load complete while adding no ad calls, warnings or loads of
        // its own.
        t.world.scenes().registerScene(c.next, [](World&) {});
        open(t, [&c](World& w) { c.add(w, w.create("Screen")); });

        EXPECT_EQ(t.world.time().timeScale, 1.0f);
        // -1 keeps the device awake, and -2 leaves sleeping to the system setting.
        EXPECT_EQ(t.rec.app.sleepTimeout, c.keepsAwake ? -1 : -2);
        EXPECT_EQ(t.rec.ads.calls, c.adsAtStart);
        // Only the FirstLoading row creates a cover; for the others the reference is empty and the
        // check is skipped. The sound check below works the same way for the Loading rows.
        if (ObjectRef cover = t.world.find("/Cover")) {
            EXPECT_TRUE(cover->activeSelf());
        }
        if (auto sound = t.world.find("/Screen")->getComponent<AudioSource>()) {
            EXPECT_TRUE(sound->isPlaying());
        }

        // Opening the scene already used 0.02 s. With a wait of 5 s this run ends at 4.98 s, and
        // the next one, of 0.06 s, ends at 5.04 s.
        t.run(c.wait - 0.04);
        EXPECT_EQ(t.world.scenes().requests(), (Calls{"Test"})) << "nothing loads early";
        EXPECT_EQ(t.rec.ads.calls, c.adsAtStart);
        t.run(0.06);
        EXPECT_EQ(t.world.scenes().requests(), (Calls{"Test", c.next}));
        EXPECT_EQ(t.rec.ads.calls, c.adsAtEnd);
        // The request is recorded before the switch is complete, so the active scene is checked a
        // little later.
        t.run(0.04);
        EXPECT_EQ(t.world.scenes().activeName(), c.next);
        // Longer than the longest wait in the table, 6 s, so a screen that kept repeating its load
        // would add a third request.
        t.run(8);
        EXPECT_EQ(t.world.scenes().requests().size(), 2u);
        EXPECT_EQ(t.warnings(), 0);
    }
}

// ---- the Splash progress bar ------------------------------------------------------------

// A frame of 1/64 s adds up exactly, so the bar's steps can be named precisely. The bar
// starts in the screen's start and steps again at that frame's end: it leads by a frame.
// Sound on and medium quality are written for a first start only: a saved choice stays.
TEST(StartupSplash, WritesSoundAndQualityOnlyWhenAbsent) {
    auto store = PrefStore::inMemory();
    TestWorld t;
    open(t, [](World& w) { w.create("Splash").addComponent<Splash>(); }, 1.0 / 64);
    // The fallback of -1 separates a stored 0 from a missing key.
    EXPECT_EQ(PrefStore::GetInt("SoundSetting", -1), 0);
    EXPECT_EQ(PrefStore::GetInt("QualityIndex", -1), 1);
}

TEST(StartupSplash, KeepsSavedSoundAndQualityAndFillsItsBarOverThreeSeconds) {
    auto store = PrefStore::inMemory();
    // Both values differ from the first-start values 0 and 1, so overwriting them would be
    // noticed.
    PrefStore::SetInt("SoundSetting", 1);
    PrefStore::SetInt("QualityIndex", 2);
    constexpr double dt = 1.0 / 64;
    TestWorld t;
    open(t, [](World& w) {
        auto& s = w.create("Splash").addComponent<Splash>();
        s.slider = &w.create("Bar").addComponent<Slider>();
        s.LoadingText = &w.create("Percent").addComponent<Text>();
    }, dt);
    auto bar = [&] { return t.world.find("/Bar")->getComponent<Slider>()->value(); };
    auto percent = [&] { return t.world.find("/Percent")->getComponent<Text>()->text; };
    // The reference may be held throughout because the screen never leaves its scene, as the
    // request list at the end confirms.
    Splash& screen = *t.world.find("/Splash")->getComponent<Splash>();
    // Counts frames instead of seconds so that each step stays exactly 1/64 s.
    auto runFrames = [&](int n) { for (int i = 0; i < n; ++i) t.step(dt); };

    EXPECT_EQ(PrefStore::GetInt("SoundSetting"), 1);
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 2);
    EXPECT_EQ(t.rec.app.sleepTimeout, -1);
    // Three seconds are 192 frames. The first frame moves the bar twice, giving 2/192 = 1/96, or
    // 1.04%, shown as 1%. The 94 frames that follow bring it to 96/192, exactly half.
    EXPECT_FLOAT_EQ(bar(), 1.0f / 96);
    EXPECT_EQ(percent(), "1%");

    runFrames(94);  // 1.5 s
    EXPECT_FLOAT_EQ(bar(), 0.5f);
    EXPECT_EQ(percent(), "50%");
    runFrames(94);  // 2.96875 s, 98.96: the whole number is cut, not rounded
    EXPECT_EQ(percent(), "98%");
    runFrames(2);  // 3 s
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    EXPECT_EQ(percent(), "100%");
    // A full bar does not end the routine at once: it is still counted here and finishes one frame
    // later.
    EXPECT_EQ(screen.runningRoutines(), 1);
    runFrames(1);
    EXPECT_EQ(screen.runningRoutines(), 0) << "ends in the first frame that begins at 3 s";

    // Time running on does not push the bar past full, and the screen loads nothing.
    runFrames(192);
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    EXPECT_EQ(percent(), "100%");
    EXPECT_EQ(t.world.scenes().requests(), (Calls{"Test"}));
    EXPECT_EQ(t.warnings(), 0);
}

// ---- analytics start-up ------------------------------------------------------------------

TEST(StartupAnalytics, LogsTheLaunchEventOnlyWhenDependenciesAreThere) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available ? "available" : "unavailable");
        TestWorld t;
        // Set before the scene opens, because the screen asks about the dependencies as it starts.
        t.rec.analytics.dependenciesAvailable = available;
        open(t, [](World& w) { w.create("Analytics").addComponent<int_inl>(); });
        EXPECT_TRUE(t.rec.analytics.events.empty()) << "the answer is handled on the main thread, a frame later";
        t.run(1);
        EXPECT_EQ(t.rec.analytics.events, available ? Calls{"Game_Started"} : Calls{});
        // The search text has to match the screen's log line letter for letter, including its
        // spelling. It must be absent when the dependencies are unavailable.
        EXPECT_EQ(t.logged("Dependicies Found"), available);
        if (available) {
            EXPECT_TRUE(t.errorLines().empty());
        } else {
            ASSERT_EQ(t.errorLines().size(), 1u);
            EXPECT_NE(t.errorLines()[0].find("Unavailable"), std::string::npos) << t.errorLines()[0];
        }
    }
}

// Holds the question until the test answers it, from another thread.
class LateAnalytics : public AnalyticsService {
public:
    // Keeps both callbacks and calls neither: post hands work to the main thread, and onResult
    // receives the answer.
    void checkDependencies(std::function<void(std::function<void()>)> post,
                           std::function<void(bool)> onResult) override {
        post_ = std::move(post);
        onResult_ = std::move(onResult);
    }
    // Needs an earlier checkDependencies call, since calling an empty std::function throws, and an
    // exception leaving the thread would end the program. The result callback is copied into the
    // posted work, and join makes sure the post has happened before this returns, though the
    // callback itself has not yet run.
    void answer(bool available) {
        std::thread([this, available] { post_([r = onResult_, available] { r(available); }); }).join();
    }
    bool asked() const { return static_cast<bool>(post_); }

private:
    std::function<void(std::function<void()>)> post_;
    std::function<void(bool)> onResult_;
};

TEST(StartupAnalytics, AnAnswerThatComesAfterTheSceneIsGoneIsStillHandled) {
    RecordingServices rec;
    LateAnalytics late;
    // Built by hand so that the late service takes the place of the recording one. Events are
    // therefore read from late, not from rec.
    World world{Services{rec.log, rec.random, rec.app, rec.audio, rec.input, rec.ads, late}};
    world.scenes().registerScene("Start", [](World& w) { w.create("Analytics").addComponent<int_inl>(); });
    world.scenes().registerScene("Splash1", [](World&) {});
    world.scenes().load("Start");
    world.step(0.02);
    // Stops the test here if nothing was asked, because answer would have no callbacks to use.
    ASSERT_TRUE(late.asked());
    // Replaces the scene that asked, so the answer arrives after its object is gone.
    world.scenes().load("Splash1");
    world.step(0.02);
    ASSERT_EQ(world.scenes().activeName(), "Splash1");

    late.answer(true);
    EXPECT_TRUE(late.events.empty()) << "not on the answering thread";
    // The posted work runs during this frame, on the thread that steps the world.
    world.step(0.02);
    EXPECT_EQ(late.events, (Calls{"Game_Started"}));
    EXPECT_TRUE(rec.log.contains("Dependicies Found"));
    EXPECT_EQ(rec.log.warnings(), 0);
}

// ---- the real start-up content -------------------------------------------------------------

TEST(StartupContent, SceneFilesLoadAndTheBuildStartsWithTheStartScene) {
    Content content = Content::open(kContent);
    for (auto& e : content.errors) ADD_FAILURE() << e;
    // Fatal on purpose: front() on an empty list is undefined.
    ASSERT_FALSE(content.buildList.empty());
    EXPECT_EQ(content.buildList.front(), "Start");
    for (const char* scene : {"Start", "Splash1", "Splash_LOdings2", "Loading", "MainMenu"}) {
        SCOPED_TRACE(scene);
        EXPECT_NE(std::find(content.buildList.begin(), content.buildList.end(), scene), content.buildList.end());
        // Prepares the file without running the scene, so errors in a scene's data are reported
        // here by name and not as a timing failure in the chain tests.
        ScenePrepared p = prepareSceneFile(content.sceneFile(scene));
        for (auto& e : p.errors) ADD_FAILURE() << e;
        EXPECT_TRUE(p.build.has_value());
    }
}

// A scene and the unscaled time at the end of the first frame in which it was seen active.
struct Arrival {
    std::string scene;
    double at;
};

// From the start scene with an empty store: 5 + 6 + 5 + 8 = 24 s to a usable main menu.
TEST(StartupContent, LaunchChainReachesAUsableMainMenuAfterTwentyFourSeconds) {
    auto store = PrefStore::inMemory();
    TestWorld t;
    Content::open(kContent).attach(t.world);
    t.world.scenes().load("Start");

    std::vector<Arrival> arrivals;
    // Negative means not usable yet.
    double menuUsableAt = -1;
    const std::string play = "/Canvas/MainMenuPanel/PlayButton";
    // Unscaled time goes on even if a screen stops the time scale, so the loop is sure to end. The
    // limit leaves 2 s of slack after the expected 24 s.
    while (t.world.time().unscaledTime < 26) {
        t.step();
        const double now = t.world.time().unscaledTime;
        // Adds an entry only when the active scene changes, so a scene that lasts hundreds of
        // frames appears once.
        if (arrivals.empty() || arrivals.back().scene != t.world.scenes().activeName())
            arrivals.push_back({t.world.scenes().activeName(), now});
        // The menu paths are looked up only in the main menu scene, and no longer once the time
        // has been found.
        if (menuUsableAt >= 0 || t.world.scenes().activeName() != "MainMenu") continue;
        auto menu = t.world.find("/MainMenuScript")->getComponent<MainMenuScript_Quorvel>();
        // Usable means both that the button and its parents are active and that the menu script is
        // enabled.
        if (t.world.find(play)->activeInHierarchy() && menu->enabled()) menuUsableAt = now;
    }

    // Running sums of the waits: 0, 5, 5 + 6 = 11, 11 + 5 = 16. The tolerance of 0.1 s below
    // allows for the few frames spent on scene changes.
    const std::vector<std::pair<std::string, double>> expected = {
        {"Start", 0}, {"Splash1", 5}, {"Splash_LOdings2", 11}, {"MainMenu", 16}};
    ASSERT_EQ(arrivals.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(arrivals[i].scene, expected[i].first);
        EXPECT_NEAR(arrivals[i].at, expected[i].second, 0.1) << expected[i].first;
    }
    EXPECT_NEAR(menuUsableAt, 24, 0.1);
    EXPECT_EQ(t.rec.analytics.events, (Calls{"app_open", "startFirstTime", "Game_Started"}));
    // The same calls as in the Splashloding_Lumbrix row with ads, so the other screens in the
    // chain add none.
    EXPECT_EQ(t.rec.ads.calls, (Calls{"interstitial", "hide top-left"}));
    EXPECT_EQ(t.warnings(), 0);
    EXPECT_TRUE(t.errorLines().empty());
}

// The loading cover of "MainMenu" holds the menu back for 8 s, then hands over.
TEST(StartupContent, MainMenuCoverSwitchesTheMenuOnAfterEightSeconds) {
    auto store = PrefStore::inMemory();
    TestWorld t;
    Content::open(kContent).attach(t.world);
    // Simulates arriving from a paused game; the scene has to set the scale back to 1 by itself.
    t.world.time().timeScale = 0;
    t.world.scenes().load("MainMenu");
    t.step();
    auto shown = [&](const std::string& p) { return t.world.find(p)->activeInHierarchy(); };
    auto loader = t.world.find("/Loader")->getComponent<AudioSource>();
    auto menu = t.world.find("/MainMenuScript")->getComponent<MainMenuScript_Quorvel>();
    auto music = t.world.find("/Music")->getComponent<AudioSource>();

    EXPECT_EQ(t.world.time().timeScale, 1.0f);
    EXPECT_TRUE(loader->isPlaying());
    // With the first step this ends at 7.92 s, and the later run of 0.2 s ends at 8.12 s, on
    // either side of the 8 s limit.
    t.run(7.9);
    EXPECT_TRUE(shown("/Canvas/MenuLoadingPanel"));
    EXPECT_FALSE(shown("/Canvas/MainMenuPanel"));
    EXPECT_FALSE(menu->enabled());
    EXPECT_FALSE(music->isPlaying()) << "the menu has not started";
    // The menu's start writes this key. With an empty store its absence shows that the start has
    // not run, and the value 1 after the switch shows that it has.
    EXPECT_FALSE(PrefStore::HasKey("QualityIndex"));

    t.run(0.2);
    EXPECT_FALSE(shown("/Canvas/MenuLoadingPanel"));
    EXPECT_TRUE(shown("/Canvas/MainMenuPanel"));
    EXPECT_TRUE(menu->enabled());
    EXPECT_TRUE(loader->isPaused());
    EXPECT_TRUE(music->isPlaying()) << "the menu's own start ran";
    EXPECT_EQ(PrefStore::GetInt("QualityIndex"), 1);
    EXPECT_EQ(t.warnings(), 0);
}

TEST(StartupContent, LoadingScreenLeadsHomeWithAndWithoutAds) {
    for (bool ramOk : {true, false}) {
        SCOPED_TRACE(ramOk ? "ads" : "no ads");
        // A new store for each round, created before the world that uses it, so the run with ads
        // leaves nothing behind for the one without.
        auto store = PrefStore::inMemory();
        TestWorld t;
        t.rec.ads.ram_ok = ramOk;
        Content::open(kContent).attach(t.world);
        t.world.scenes().load("Loading");
        t.step();
        EXPECT_TRUE(t.world.find("/Loader")->getComponent<AudioSource>()->isPlaying());
        // Ends at 5.92 s including the first step; the next run passes the 6 s wait and leaves
        // time for the switch.
        t.run(5.9);
        EXPECT_EQ(t.world.scenes().activeName(), "Loading");
        t.run(0.2);
        EXPECT_EQ(t.world.scenes().activeName(), "MainMenu");
        EXPECT_EQ(t.rec.ads.calls, ramOk ? kLoadingAds : Calls{});
    }
}

} // namespace
