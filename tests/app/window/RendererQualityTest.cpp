// The picture's quality comes from the game's own level: the menu writes 0-2, the
// off-road memory table 1-3.
#include <gtest/gtest.h>

#include <string>

#include "app/window/RendererQuality.h"

namespace {

using cw::Quality;

// Levels outside 0 to 2 go to the nearest end: -1 reads as Low, 3 and 5 as High. The off-road
// table's 3 and the menu's 2 therefore give one look.
TEST(RendererQuality, TheGameLevelPicksTheLook) {
    struct Case {
        int level;
        Quality quality;
        const char* name;
    };
    const Case cases[] = {{-1, Quality::Low, "Low"},   {0, Quality::Low, "Low"},   {1, Quality::Medium, "Medium"},
                          {2, Quality::High, "High"},  {3, Quality::High, "High"}, {5, Quality::High, "High"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(cw::qualityOfLevel(c.level), c.quality);
        EXPECT_EQ(std::string(cw::qualityName(cw::qualityOfLevel(c.level))), c.name);
    }
}

TEST(RendererQuality, LowDrawsNoShadowsNorAntialiasingMediumShadowsHighSharperAndFourSamples) {
    const cw::QualityLook low = cw::lookOf(Quality::Low), medium = cw::lookOf(Quality::Medium),
                          high = cw::lookOf(Quality::High);
    EXPECT_EQ(low.cascades, 0);
    EXPECT_EQ(low.samples, 0);
    // Low's scale is held to a range, so it can be tuned between 0.4 and 1 without touching this
    // test; Medium and High must be exactly 1.
    EXPECT_LT(low.renderScale, 1.0f);
    EXPECT_GT(low.renderScale, 0.4f);

    EXPECT_GE(medium.cascades, 1);
    EXPECT_EQ(medium.samples, 0);
    EXPECT_EQ(medium.renderScale, 1.0f);

    EXPECT_EQ(high.samples, 4);
    EXPECT_EQ(high.renderScale, 1.0f);
    // Sharper: more of the map per metre near the eye, and softer edges from more taps.
    EXPECT_GT(high.cascades, medium.cascades);
    EXPECT_GE(high.shadowSize, medium.shadowSize);
    EXPECT_GT(high.taps, medium.taps);
}

TEST(RendererQuality, SoftwareGLGetsTwoRasterThreadsAProcessorUpToItsSixteen) {
    // Pairs of processors and expected threads. A count of 0 gets the same 2 threads as one
    // processor; 8 reaches 16 exactly, and 15 would give 30 but is held at 16.
    const int cases[][2] = {{0, 2}, {1, 2}, {2, 4}, {3, 6}, {8, 16}, {15, 16}, {64, 16}};
    for (const auto& c : cases) EXPECT_EQ(cw::softwareRasterThreads(c[0]), c[1]) << c[0] << " processors";
}

} // namespace
