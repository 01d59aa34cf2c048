/*
 * Checks which messages reach the output and error streams, and how a saved sound setting becomes
 * the listener volume. String streams and an in-memory store stand in for the terminal and the
 * player's saved settings.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/App.h"
#include "app/ConsoleLog.h"
#include "platform/Services.h"
#include "state/PrefStore.h"

using namespace cw;

namespace {

// A player's terminal: the scripts' prints ("Dependicies Found", "I M WORKING 3RDBACK") only
// with --verbose; warnings and errors always.
TEST(ConsoleLog, PrintsOnlyWhenVerboseWarningsAndErrorsAlways) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        std::ostringstream out, err;
        app::ConsoleLog log(out, err, verbose);
        log.print("Dependicies Found");
        log.warn("GamePlayScript.youlos is empty");
        log.error("cannot load scene");
        EXPECT_EQ(out.str(), verbose ? "Dependicies Found\n" : "");
        EXPECT_EQ(err.str(), "GamePlayScript.youlos is empty\ncannot load scene\n");
    }
}

TEST(SavedSoundSwitch, SoundOffHoldsFromTheFirstFrame) {
    struct Case { int saved; bool present; float volume; };
    // Only a saved 1 mutes; 0, 2 and a missing key all leave the volume at 1.
    for (Case c : {Case{1, true, 0.0f}, Case{0, true, 1.0f}, Case{0, false, 1.0f}, Case{2, true, 1.0f}}) {
        SCOPED_TRACE(c.saved);
        auto store = PrefStore::inMemory();
        if (c.present) PrefStore::SetInt("SoundSetting", c.saved);
        AudioService audio;
        // Starts at full volume, so a 0 afterwards can only come from the call below.
        audio.listenerVolume = 1;
        app::applySavedSoundSwitch(audio);
        EXPECT_FLOAT_EQ(audio.listenerVolume, c.volume);
    }
}

} // namespace
