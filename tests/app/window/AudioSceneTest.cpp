// What the scripts ask of their audio sources, the listener and the engine, as heard on the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/window/AudioScene.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace {

using namespace cw;

// These are the real sound files, so the loudness limits and lengths below hold for them and may
// need another look when a sound is replaced.
const std::filesystem::path kSounds = std::filesystem::path(COACHWAY_SOURCE_DIR) / "content" / "sounds";

// A world whose audio service is the window's, over a mixer nobody plays aloud.
struct Heard {
    // The order of these members matters: each is built from ones above it, and the world, which
    // uses them all, is destroyed first.
    RecordingServices rec;
    AudioMixer mixer{22050};
    AudioLibrary library{kSounds, [this](std::string_view t) { rec.log.warn(t); }};
    AudioScene scene{mixer, library};
    WindowAudio audio{scene};
    // The window's audio stands in for the recording one; the other services are the recorder's,
    // so warnings can be counted.
    World world{Services{rec.log, rec.random, rec.app, audio, rec.input, rec.ads, rec.analytics}};

    // Registers the scene under test and an empty one to leave it for, then steps once, so the
    // scene is loaded and synced before a test looks at it.
    explicit Heard(std::function<void(World&)> build) {
        world.scenes().registerScene("Test", std::move(build));
        world.scenes().registerScene("Other", [](World& w) { w.create("Empty"); });
        world.scenes().load("Test");
        step();
    }
    void step() {
        // The world goes first, so sync sees what the scripts and the test changed in this same
        // step. No sound is mixed here: a voice moves on only when loudness() is called.
        world.step(0.02);
        scene.sync(world);
    }
    int warnings() const { return rec.log.warnings(); }
    // The path must name an object with an AudioSource; nothing is checked before the dereference.
    AudioSource& source(const std::string& path) { return *world.find(path)->getComponent<AudioSource>(); }
    // Loudest sample of the next `seconds` of output.
    float loudness(double seconds = 0.1) {
        // Mixes two buffers of this length and measures only the second, so the mixer moves on
        // twice the time asked for: loudness(0.1) takes 2205 frames twice, 0.2 seconds.
        std::vector<float> out(static_cast<size_t>(seconds * mixer.outputRate()));
        mixer.mix(out.data(), static_cast<int>(out.size()));
        mixer.mix(out.data(), static_cast<int>(out.size()));  // past any glide
        float p = 0;
        for (float x : out) p = std::max(p, std::fabs(x));
        return p;
    }
};

// Neither source is set to play by itself, so tests built on this start in silence.
void music(World& w) {
    auto& m = w.create("Music").addComponent<AudioSource>();
    m.clip.name = "menu_music";
    m.loop = true;
    auto& c = w.create("Clicker").addComponent<AudioSource>();
    c.clip.name = "click";
}

TEST(AudioScene, PlayPauseStopAreHeardAsTheScriptSays) {
    Heard h(music);
    AudioSource& m = h.source("/Music");
    EXPECT_EQ(h.loudness(), 0.0f);  // nothing plays until asked
    m.play();
    h.step();
    // The voice exists only once a step has carried play() to the mixer, so the id is read after
    // it.
    AudioMixer::VoiceId v = h.scene.voiceOf(m);
    ASSERT_NE(v, 0u);
    EXPECT_GT(h.loudness(), 0.05f);
    m.pause();
    h.step();
    EXPECT_EQ(h.loudness(), 0.0f);
    m.unPause();
    h.step();
    EXPECT_GT(h.loudness(), 0.05f);
    EXPECT_EQ(h.scene.voiceOf(m), v);  // the same tune resumed, not restarted
    m.stop();
    h.step();
    EXPECT_FALSE(h.mixer.playing(v));
    EXPECT_EQ(h.loudness(), 0.0f);
    EXPECT_EQ(h.warnings(), 0);
}

TEST(AudioScene, VolumeMuteLoopAndClipFollowTheSource) {
    Heard h(music);
    AudioSource& m = h.source("/Music");
    m.clip.name = "engine_loop";  // short and even: its loudest moment is in every second
    m.play();
    h.step();
    float full = h.loudness(1.0);
    m.volume = 0.25f;
    h.step();
    // The two measurements fall on different stretches of the loop, hence the five percent of
    // slack.
    EXPECT_NEAR(h.loudness(1.0), full * 0.25f, full * 0.05f);
    m.mute = true;
    h.step();
    EXPECT_EQ(h.loudness(), 0.0f);
    m.mute = false;
    m.clip.name = "maze_theme";  // a new clip takes a new play
    h.step();
    EXPECT_EQ(h.scene.voiceOf(m), 0u);
    m.play();
    h.step();
    EXPECT_NE(h.scene.voiceOf(m), 0u);
    m.loop = false;
    h.step();
    // Mixes 40 seconds in all. The step after it lets the scene notice that the voice has ended
    // and forget it.
    h.loudness(20.0);  // longer than the tune: an unlooped play ends
    h.step();
    EXPECT_EQ(h.scene.voiceOf(m), 0u);
}

TEST(AudioScene, ListenerVolumeMutesEverythingAndComesBack) {
    Heard h(music);
    h.source("/Music").play();
    h.step();
    h.audio.listenerVolume = 0;  // pause and fail panels do this
    h.step();
    EXPECT_EQ(h.loudness(), 0.0f);
    // At zero listener volume the source keeps its voice, which is why raising the volume brings
    // the tune back without another play().
    EXPECT_NE(h.scene.voiceOf(h.source("/Music")), 0u);
    h.audio.listenerVolume = 1;
    h.step();
    EXPECT_GT(h.loudness(), 0.05f);
}

TEST(AudioScene, OneShotsPlayOverTheLoopAndRingOutAfterTheSceneGoes) {
    Heard h(music);
    AudioSource& c = h.source("/Clicker");
    c.playOneShot(AudioClip{"horn_coach"});
    h.step();
    EXPECT_EQ(h.scene.voiceOf(c), 0u);  // a one-shot is not the source's own play
    EXPECT_EQ(h.mixer.voiceCount(), 1);
    h.source("/Music").play();
    h.step();
    EXPECT_EQ(h.mixer.voiceCount(), 2);
    h.world.scenes().load("Other");
    h.step();
    EXPECT_EQ(h.mixer.voiceCount(), 1);  // the tune stopped with its scene, the horn goes on
    // Four seconds of mixing, enough for the horn to reach its end.
    h.loudness(2.0);
    EXPECT_EQ(h.mixer.voiceCount(), 0);
}

TEST(AudioScene, APausedOneShotDoesNotOutliveItsScene) {
    Heard h(music);
    AudioSource& c = h.source("/Clicker");
    c.playOneShot(AudioClip{"horn_coach"});
    c.play();
    c.pause();
    h.step();
    EXPECT_EQ(h.mixer.voiceCount(), 2);
    h.world.scenes().load("Other");
    h.step();
    EXPECT_EQ(h.mixer.voiceCount(), 0);  // nothing left waiting for a resume
}

TEST(AudioScene, PlayOnAwakeSourcesStartWhenTheirSceneDoes) {
    Heard h([](World& w) {
        auto& a = w.create("Theme").addComponent<AudioSource>();
        a.clip.name = "maze_theme";
        a.loop = a.playOnAwake = true;
        auto& off = w.create("Sleeping");
        auto& b = off.addComponent<AudioSource>();
        b.clip.name = "opening";
        b.playOnAwake = true;
        off.setActive(false);
    });
    EXPECT_TRUE(h.source("/Theme").isPlaying());
    EXPECT_NE(h.scene.voiceOf(h.source("/Theme")), 0u);
    EXPECT_EQ(h.scene.voiceOf(h.source("/Sleeping")), 0u);
    h.source("/Theme").stop();  // and a script can still stop it
    h.step();
    EXPECT_EQ(h.scene.voiceOf(h.source("/Theme")), 0u);
    h.step();
    EXPECT_FALSE(h.source("/Theme").isPlaying());  // stopped stays stopped while it stays on
    // Switched on later (an opening's sound shown with its cut-scene), it wakes and plays;
    // each time it is switched on again.
    for (int time = 1; time <= 2; ++time) {
        h.world.find("/Sleeping")->setActive(true);
        h.step();
        EXPECT_EQ(h.source("/Sleeping").playCount(), time);
        EXPECT_NE(h.scene.voiceOf(h.source("/Sleeping")), 0u);
        EXPECT_GT(h.loudness(), 0.01f);  // the opening swells in
        h.world.find("/Sleeping")->setActive(false);
        h.step();
        EXPECT_EQ(h.scene.voiceOf(h.source("/Sleeping")), 0u);
    }
}

TEST(AudioScene, ASwitchedOffSourceFallsSilent) {
    Heard h(music);
    h.source("/Music").play();
    h.step();
    h.world.find("/Music")->setActive(false);
    h.step();
    EXPECT_EQ(h.loudness(), 0.0f);
}

TEST(AudioScene, AOneShotRingsOutWhenItsSourceIsSwitchedOffAtOnce) {
    // A menu button: its click played, then the object holding the source hidden, in one call.
    Heard h(music);
    h.source("/Clicker").playOneShot(AudioClip{"click"});
    h.world.find("/Clicker")->setActive(false);
    h.step();
    EXPECT_EQ(h.mixer.voiceCount(), 1);
    h.loudness();
    EXPECT_GT(h.mixer.loudest()["click"], 0.1f);
    EXPECT_EQ(h.mixer.voiceCount(), 0);  // and then it is over
}

TEST(AudioScene, AnUnknownClipPlaysTheQuietDefaultAndSaysSoOnce) {
    Heard h(music);
    AudioSource& c = h.source("/Clicker");
    c.playOneShot(AudioClip{"no_such_clip"});
    c.playOneShot(AudioClip{"no_such_clip"});
    // A name with a path in it gets the default too. Three shots make three voices, but only two
    // different names, so two warnings.
    c.playOneShot(AudioClip{"../scenes/GamePlay"});
    h.step();
    // Counted before anything is mixed, while none of the shots can have ended.
    EXPECT_EQ(h.mixer.voiceCount(), 3);
    float quiet = h.loudness(0.05);
    EXPECT_GT(quiet, 0.0f);
    // The upper limit pins down that the default is quiet, not merely present.
    EXPECT_LT(quiet, 0.2f);
    EXPECT_EQ(h.rec.log.warnings(), 2);
    EXPECT_TRUE(h.rec.log.contains("audio: no sound file for clip \"no_such_clip\"; playing the quiet default",
                                   LogLevel::Warning));
}

void bus(World& w) {
    auto& o = w.create("Bus");
    o.setTag("PlayerCar");
    o.addComponent<VehicleController>();
}

TEST(AudioScene, TheEngineIsHeardWhileItRunsAndFollowsTheVehicle) {
    Heard h(bus);
    auto car = h.world.find("/Bus")->getComponent<VehicleController>();
    EXPECT_EQ(h.scene.engineVoice(), 0u);
    car->startEngine();
    h.step();
    ASSERT_NE(h.scene.engineVoice(), 0u);
    // The idle level is the yardstick: at top speed and full throttle the engine must be at least
    // half as loud again.
    float idle = h.loudness(0.5);
    EXPECT_GT(idle, 0.05f);
    car->throttleInput = 1;
    car->speed = car->maxspeed;
    h.step();
    EXPECT_GT(h.loudness(0.5), idle * 1.5f);
    car->killEngine();
    h.step();
    EXPECT_EQ(h.scene.engineVoice(), 0u);
    EXPECT_EQ(h.loudness(), 0.0f);
}

TEST(AudioScene, EngineNoteRisesWithSpeedAndThrottle) {
    // Needs no world, since engineNote() is handed the car alone and the test sets the fields
    // directly.
    VehicleController car;
    car.maxspeed = 100;
    car.minEngineSoundPitch = 0.8f;
    car.idleEngineSoundVolume = 0.3f;
    struct Case {
        float speed, throttle;
    };
    // Starts at zero so that the first case passes with any pitch above zero; each later case is
    // measured against the one before it.
    EngineNote last{0, 0};
    for (Case c : {Case{0, 0}, Case{0, 1}, Case{50, 1}, Case{100, 1}}) {
        car.speed = c.speed;
        car.throttleInput = c.throttle;
        EngineNote n = engineNote(car);
        // Pitch must rise at every step, while volume may stay level but never drop.
        EXPECT_GT(n.pitch, last.pitch) << c.speed << " km/h, throttle " << c.throttle;
        EXPECT_GE(n.volume, last.volume);
        last = n;
    }
    car.speed = 0;
    car.throttleInput = 0;
    EXPECT_FLOAT_EQ(engineNote(car).pitch, 0.8f);  // idles at the set minimum pitch
    car.speed = 400;                               // beyond the top speed: no higher than at it
    car.throttleInput = 1;
    // `last` still holds the note at 100 km/h and full throttle, the car's top speed, so 400 km/h
    // must give that same pitch.
    EXPECT_FLOAT_EQ(engineNote(car).pitch, last.pitch);
}

} // namespace
