// A first start that cannot draw Medium at 60 fps goes to Low and says so; a fast one,
// or any later start, keeps its level. Only frames of the world at Medium are timed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/window/QualityProbe.h"

namespace {

using cw::Quality;
using cw::QualityProbe;

// Feeds `frames` frames of the world at `q` taking `ms` each; the first message, if any.
std::optional<std::string> feed(QualityProbe& p, int frames, double ms, Quality q = Quality::Medium,
                                bool world = true) {
    std::optional<std::string> said;
    for (int i = 0; i < frames; ++i)
        if (auto m = p.frame(world, q, ms); m && !said) said = m;
    return said;
}

constexpr int kAll = QualityProbe::kWarmUp + QualityProbe::kSamples;

TEST(QualityProbe, ASlowFirstStartChoosesLowOnceAndSaysWhy) {
    QualityProbe p(true);
    EXPECT_FALSE(feed(p, kAll - 1, 25.0));
    EXPECT_TRUE(p.deciding());
    const auto said = feed(p, 1, 25.0);
    ASSERT_TRUE(said);
    EXPECT_NE(said->find("25.0 ms"), std::string::npos) << *said;
    EXPECT_NE(said->find("Low chosen"), std::string::npos) << *said;
    EXPECT_TRUE(p.choseLow());
    EXPECT_FALSE(p.deciding());
    EXPECT_FALSE(feed(p, kAll, 40.0)) << "it decides once";
}

TEST(QualityProbe, KeepsMediumWhereTheMachineHoldsSixtyOrItIsNotTheFirstStart) {
    struct Case {
        bool firstStart;
        double ms;
        const char* why;
    };
    const Case cases[] = {{true, 12.0, "fast enough"}, {true, 16.6, "just inside a 60 Hz frame"},
                          {false, 40.0, "a later start keeps what was saved"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QualityProbe p(c.firstStart);
        EXPECT_FALSE(feed(p, kAll * 2, c.ms));
        EXPECT_FALSE(p.choseLow());
        EXPECT_FALSE(p.deciding());
    }
}

TEST(QualityProbe, OnlyFramesOfTheWorldAtMediumCountAndTheWarmUpIsSkipped) {
    QualityProbe p(true);
    // Menus (no world) and other levels are not Medium's frames, however slow.
    EXPECT_FALSE(feed(p, kAll * 2, 90.0, Quality::Medium, false));
    EXPECT_FALSE(feed(p, kAll * 2, 90.0, Quality::High));
    EXPECT_TRUE(p.deciding());
    // A slow warm-up (programs built, pictures loaded) does not count against the machine.
    EXPECT_FALSE(feed(p, QualityProbe::kWarmUp, 500.0));
    EXPECT_FALSE(feed(p, QualityProbe::kSamples, 10.0));
    EXPECT_FALSE(p.choseLow());
    EXPECT_FALSE(p.deciding());
}

TEST(QualityProbe, TheMedianDecidesSoAFewSlowFramesDoNot) {
    QualityProbe p(true);
    feed(p, QualityProbe::kWarmUp, 10.0);
    feed(p, QualityProbe::kSamples / 3, 60.0);  // a third slow: a hiccup, not the machine
    EXPECT_FALSE(feed(p, QualityProbe::kSamples, 10.0));
    EXPECT_FALSE(p.choseLow());
}

} // namespace
