// The software mixer: levels, pitch by resampling, loops, pause and the master volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/window/AudioMixer.h"

namespace {

using cw::AudioMixer;

// A flat signal keeps its level when resampled, so the tests can work out exact outputs. At the
// default rate, on a 1000 Hz mixer, one sample is one output frame. Zero frames gives a sound with
// no samples.
cw::SoundPtr constant(int frames, int16_t value, int rate = 1000) {
    auto s = std::make_shared<cw::Sound>();
    s->rate = rate;
    s->samples.assign(static_cast<size_t>(frames), value);
    return s;
}

// Each call moves the mixer on, so successive calls hear successive stretches of the same sounds.
std::vector<float> mixFrames(AudioMixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames));
    m.mix(out.data(), frames);
    return out;
}

float peak(const std::vector<float>& v, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
    return p;
}

TEST(AudioMixer, PlaysAtItsVolumeAndEndsAOneOffPlay) {
    AudioMixer m(1000);
    auto v = m.play(constant(100, 16384), 0.5f, 1, false);
    ASSERT_NE(v, 0u);
    auto out = mixFrames(m, 50);
    // 16384 is half of full scale (32768), and half volume brings it to 0.25.
    EXPECT_NEAR(out[10], 0.25f, 1e-3);
    EXPECT_TRUE(m.playing(v));
    out = mixFrames(m, 100);
    // Fifty frames went in the first buffer, so out[49] is the sound's hundredth sample and
    // out[50] the first frame after it.
    EXPECT_NEAR(out[49], 0.25f, 1e-3);
    EXPECT_EQ(out[50], 0.0f);  // the sound is over after its 100 samples
    EXPECT_FALSE(m.playing(v));
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST(AudioMixer, PitchAndRateChangeHowLongASoundLasts) {
    struct Case {
        int soundRate, outRate;
        float pitch;
        int framesHeard;
    };
    // Frames heard are samples * outRate / (soundRate * pitch): 100 * 1000 / (500 * 1) = 200 for
    // the third case. The check allows one frame either way at the end.
    for (Case c : {Case{1000, 1000, 2.0f, 50}, Case{1000, 1000, 0.5f, 200}, Case{500, 1000, 1.0f, 200},
                   Case{2000, 1000, 1.0f, 50}}) {
        AudioMixer m(c.outRate);
        m.play(constant(100, 16384, c.soundRate), 1, c.pitch, false);
        auto out = mixFrames(m, 400);
        int heard = static_cast<int>(std::count_if(out.begin(), out.end(), [](float x) { return x != 0; }));
        EXPECT_NEAR(heard, c.framesHeard, 1) << c.soundRate << " Hz at pitch " << c.pitch;
    }
}

TEST(AudioMixer, ALoopGoesOnUntilStoppedOrUnlooped) {
    AudioMixer m(1000);
    auto v = m.play(constant(10, 8000), 1, 1, true);
    auto out = mixFrames(m, 1000);
    // 8000 / 32768 is about 0.24, still there after a hundred rounds of the ten samples.
    EXPECT_GT(std::fabs(out[999]), 0.2f);
    EXPECT_TRUE(m.playing(v));
    // Unlooping lets the voice run to the end of its samples; twenty frames are two full rounds,
    // enough to reach it.
    m.setLoop(v, false);
    mixFrames(m, 20);
    EXPECT_FALSE(m.playing(v));

    auto w = m.play(constant(10, 8000), 1, 1, true);
    // Stopped before any frame of it was mixed, so not even a fade may be heard.
    m.stop(w);
    EXPECT_FALSE(m.playing(w));
    EXPECT_EQ(peak(mixFrames(m, 10)), 0.0f);
}

TEST(AudioMixer, PauseHoldsThePlaceAndFallsSilent) {
    AudioMixer m(1000);
    auto v = m.play(constant(100, 16384), 1, 1, false);
    // Uses up 40 of the 100 samples. The buffers mixed while paused must not use up more, which
    // leaves the 60 heard at the end.
    mixFrames(m, 40);
    m.setPaused(v, true);
    mixFrames(m, 10);                         // the glide down
    EXPECT_EQ(peak(mixFrames(m, 500)), 0.0f);  // then silence, however long
    EXPECT_TRUE(m.playing(v));
    m.setPaused(v, false);
    auto out = mixFrames(m, 100);
    int heard = static_cast<int>(std::count_if(out.begin(), out.end(), [](float x) { return x != 0; }));
    EXPECT_NEAR(heard, 60, 1);  // what was left when it paused
}

TEST(AudioMixer, MasterVolumeScalesAndMutesEverything) {
    AudioMixer m(1000);
    m.play(constant(10, 16384), 1, 1, true);
    m.play(constant(10, 8192), 1, 1, true);
    // The two loops add up: 0.5 + 0.25 = 0.75. Half the master volume later gives 0.375.
    EXPECT_NEAR(mixFrames(m, 10)[9], 0.75f, 1e-3);
    m.setMaster(0);
    auto glide = mixFrames(m, 10);
    EXPECT_GT(glide[0], 0.0f);  // no click: it glides down over one buffer
    EXPECT_EQ(peak(mixFrames(m, 100)), 0.0f);
    m.setMaster(0.5f);
    mixFrames(m, 10);
    EXPECT_NEAR(mixFrames(m, 10)[5], 0.375f, 1e-3);
}

TEST(AudioMixer, RemembersHowLoudEachSoundWasHeard) {
    AudioMixer m(1000);
    auto named = [](const char* name, int16_t value) {
        auto s = std::make_shared<cw::Sound>(*constant(20, value));
        s->name = name;
        return cw::SoundPtr(s);
    };
    m.setMaster(0.5f);
    mixFrames(m, 1);
    m.play(named("door", 16384), 0.5f, 1, false);
    m.play(named("horn", 16384), 0, 1, false);  // played, never heard
    auto paused = m.play(named("music", 16384), 1, 1, true);
    m.setPaused(paused, true);
    mixFrames(m, 10);
    mixFrames(m, 40);
    auto heard = m.loudest();
    EXPECT_NEAR(heard["door"], 0.125f, 1e-3);  // its volume and the master's
    EXPECT_EQ(heard.count("horn"), 0u);
    EXPECT_EQ(heard.count("music"), 0u);
}

TEST(AudioMixer, SoundsPiledPastFullScaleAreTurnedDownNotCutOff) {
    struct Case {
        int voices;
        int16_t level;
        bool overCeiling;
    };
    // Three at 0.3 fit; two at full scale and four at 0.5 would have been cut off at 1.
    for (Case c : {Case{3, 9830, false}, Case{2, 32767, true}, Case{4, 16384, true}}) {
        AudioMixer m(1000);
        for (int k = 0; k < c.voices; ++k) m.play(constant(400, c.level), 1, 1, false);
        auto out = mixFrames(m, 400);
        EXPECT_LT(peak(out), 0.99f) << c.voices << " voices";
        EXPECT_EQ(m.clippedSamples(), 0u);
        EXPECT_EQ(m.limitedSamples() > 0, c.overCeiling) << c.voices << " voices";
        EXPECT_NEAR(m.outputPeak(), peak(out), 1e-6);
        if (!c.overCeiling) {
            EXPECT_NEAR(out[200], static_cast<float>(c.voices * c.level) / 32768.0f, 1e-3);  // untouched below it
        }
    }
}

TEST(AudioMixer, TheLimiterLetsGoAfterAPileUp) {
    AudioMixer m(1000);
    m.play(constant(2000, 8192), 1, 1, true);   // a quiet bed at 0.25
    m.play(constant(20, 32767), 1, 1, false);   // a knock that would take it past full scale
    auto out = mixFrames(m, 100);
    EXPECT_LT(out[5], 0.99f);
    EXPECT_LT(out[30], 0.25f);  // just after, still held down a little
    mixFrames(m, 1000);
    EXPECT_NEAR(mixFrames(m, 10)[5], 0.25f, 1e-3);  // and back to the bed's own level
}

TEST(AudioMixer, KeepsWhenEachSoundStartedAndWasAudibleOnlyOnceAsked) {
    auto named = [](const char* name, int frames) {
        auto s = std::make_shared<cw::Sound>(*constant(frames, 16384));
        s->name = name;
        return cw::SoundPtr(s);
    };
    AudioMixer m(1000);
    m.play(named("door", 50), 1, 1, false);
    mixFrames(m, 100);
    EXPECT_TRUE(m.history().empty());  // a long session does not pile it up
    m.keepHistory(true);
    m.play(named("door", 50), 1, 1, false);
    auto horn = m.play(named("horn", 1000), 1, 1, false);
    m.setVolume(horn, 0);  // started, never heard
    for (int k = 0; k < 3; ++k) mixFrames(m, 100);
    m.play(named("door", 50), 1, 1, false);
    mixFrames(m, 50);
    auto h = m.history();
    ASSERT_EQ(h.count("door"), 1u);
    EXPECT_EQ(h["door"].starts, 2);
    EXPECT_EQ(h["door"].startedAt, (std::vector<double>{0.1, 0.4}));
    ASSERT_EQ(h["door"].audible.size(), 2u);  // two stretches, the gap between them over 0.1 s
    EXPECT_NEAR(h["door"].audible[0].from, 0.1, 1e-9);
    EXPECT_NEAR(h["door"].audible[0].to, 0.2, 1e-9);  // to the end of the slice it ended in
    EXPECT_NEAR(h["door"].audible[1].to, 0.45, 1e-9);
    EXPECT_EQ(h["horn"].starts, 1);
    EXPECT_TRUE(h["horn"].audible.empty());
}

TEST(AudioMixer, OutOfRangeSettingsAreKeptSafe) {
    AudioMixer m(1000);
    // Id 0 means no voice; a null sound and one without samples both get it.
    EXPECT_EQ(m.play(nullptr, 1, 1, false), 0u);
    EXPECT_EQ(m.play(constant(0, 0), 1, 1, false), 0u);
    // A volume above 1 and a pitch that is not a number must still give a voice that plays on. The
    // second loop is there so that the sum can pass full scale and need clipping.
    auto v = m.play(constant(10, 32767), 7, NAN, true);
    m.play(constant(10, 32767), 1, 1, true);
    auto out = mixFrames(m, 20);
    EXPECT_LE(peak(out), 1.0f);  // clipped, never beyond full scale
    m.setPitch(v, 0);            // would stall on one sample
    m.setVolume(v, -3);
    m.stop(12345);               // no such voice
    mixFrames(m, 20);
    EXPECT_TRUE(m.playing(v));
    // Two buffers of 20 frames; the refused plays and the unknown voice do not count.
    EXPECT_EQ(m.framesMixed(), 40u);
}

} // namespace
