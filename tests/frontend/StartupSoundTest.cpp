#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Components.h"
#include "platform/SceneFile.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

const std::filesystem::path kContent = COACHWAY_CONTENT_DIR;

// The 16 s from launch to the menu's loader are not silent: each start-up screen plays its
// music from its first frame, looping, from a clip the game ships.
TEST(StartupSound, EachStartupScreenPlaysMusicFromItsFirstFrame) {
    for (const char* scene : {"Start", "Splash1", "Splash_LOdings2"}) {
        SCOPED_TRACE(scene);
        auto store = PrefStore::inMemory();
        TestWorld t;
        Content::open(kContent).attach(t.world);
        t.world.scenes().load(scene);
        t.step();
        int music = 0;
        t.world.forEachObject([&](GameObject& o) {
            for (const auto& c : o.components()) {
                auto* s = dynamic_cast<AudioSource*>(c.get());
                if (!s || !s->playOnAwake || !s->loop || s->clip.empty()) continue;
                ++music;
                EXPECT_TRUE(std::filesystem::exists(kContent / "sounds" / (s->clip.name + ".wav"))) << s->clip.name;
                EXPECT_GT(s->volume, 0.0f);
            }
        });
        EXPECT_EQ(music, 1);
    }
}

} // namespace
