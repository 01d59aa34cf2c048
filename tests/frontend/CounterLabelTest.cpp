// The hub's number labels: textCoins counts up in steps of 10 to the number its label
// holds whenever it shows; AddText counts from 0 to value1 + value2 over a set time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/AddText.h"
#include "frontend/textCoins.h"
#include "platform/TestWorld.h"

using namespace cw;
using cwtest::TestWorld;

namespace {

struct TextCoinsTest : ::testing::Test {
    std::unique_ptr<TestWorld> t;
    // The label starts switched off holding `target`, as a panel would before it shows.
    void open(const std::string& target, float speeed = 0.05f) {
        // The object is switched off before the counter is added, so counting waits until a test
        // shows the label. Target and speed are copied into the lambda.
        t = std::make_unique<TestWorld>([target, speeed](World& w) {
            GameObject& o = w.create("Coins");
            o.addComponent<Text>().text = target;
            o.setActive(false);
            o.addComponent<textCoins>().speeed = speeed;
        });
    }
    GameObject& label() { return *t->world.find("/Coins"); }
    std::string text() { return label().getComponent<Text>()->text; }
    textCoins& counter() { return *label().getComponent<textCoins>(); }
    // Every text the label shows, frame by frame, for `seconds`.
    std::vector<std::string> shown(double seconds) {
        // The frame count is rounded, so 1.0 s gives 100 steps even if the division lands just
        // below. A text is noted only when it differs from the one before, and only after a frame
        // is over, so anything replaced within the same frame goes unseen.
        std::vector<std::string> out;
        for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) {
            t->step(0.01);
            if (out.empty() || out.back() != text()) out.push_back(text());
        }
        return out;
    }
};

TEST_F(TextCoinsTest, CountsInStepsOfTenAndEndsOnTheExactTarget) {
    struct Case {
        const char* target;
        std::vector<std::string> seen;
        int steps;
    };
    // The last step's count is shown and replaced by the target in one frame.
    const Case cases[] = {
        {"35", {"35", "10", "20", "30", "35"}, 4},
        {"30", {"30", "10", "20", "30"}, 3},
        {"0", {"0"}, 1},
        {"7", {"7"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        open(c.target);
        label().setActive(true);
        EXPECT_EQ(counter().value, std::stoi(c.target));
        EXPECT_EQ(shown(1.0), c.seen);
        // The count itself is not cut back to the target. For 35 it goes 10, 20, 30, 40, and
        // reaching 40 makes the label show 35 while updateVal stays at 40. Even a target of 0
        // takes one step and leaves 10.
        EXPECT_EQ(counter().updateVal, 10 * c.steps);
        EXPECT_EQ(counter().runningRoutines(), 0);
    }
}

TEST_F(TextCoinsTest, EachStepWaitsItsOwnTime) {
    open("30", 0.1f);
    label().setActive(true);
    // The checks sit 0.01 s before and after the first step at 0.1 s, clear of rounding in the
    // summed frame times. The next one, at 0.21 s, lies just past the second step.
    t->run(0.09, 0.01);
    EXPECT_EQ(text(), "30");
    t->run(0.02, 0.01);
    EXPECT_EQ(text(), "10");
    t->run(0.1, 0.01);
    EXPECT_EQ(text(), "20");
}

TEST_F(TextCoinsTest, ASecondShowingGoesOnFromTheLastCount) {
    open("50");
    label().setActive(true);
    t->run(0.12, 0.01);  // two steps: 10, 20
    EXPECT_EQ(text(), "20");
    label().setActive(false);
    t->run(0.5, 0.01);
    EXPECT_EQ(text(), "20") << "a hidden label does not count on";
    EXPECT_EQ(counter().updateVal, 20);
    // The target is read from the label again on each showing, whereas updateVal is kept, so the
    // count resumes at 20 + 10 = 30 on its way to the new 60.
    label().getComponent<Text>()->text = "60";
    label().setActive(true);
    EXPECT_EQ(shown(1.0), (std::vector<std::string>{"60", "30", "40", "50", "60"}));
    EXPECT_EQ(counter().runningRoutines(), 0);

    // Past the target already: one step up, then the target.
    label().setActive(false);
    label().getComponent<Text>()->text = "25";
    label().setActive(true);
    EXPECT_EQ(shown(0.5), (std::vector<std::string>{"25"}));
    // The second showing ended with updateVal at 60. The third still takes its one step to 70,
    // finds 25 already passed and puts the target back, so the label never seems to change.
    EXPECT_EQ(counter().updateVal, 70);
}

TEST_F(TextCoinsTest, ALabelThatIsNoWholeNumberIsLeftAsItIsWithAWarning) {
    for (const char* bad : {"", "12a", "coins", "1 000"}) {
        SCOPED_TRACE(bad);
        // Opening builds a new world for each text, so the warning list below holds just the one
        // line for this label.
        open(bad);
        label().setActive(true);
        t->run(0.5, 0.01);
        EXPECT_EQ(text(), bad);
        EXPECT_EQ(t->warningLines(), std::vector<std::string>{"warning: textCoins: \"" + std::string(bad) +
                                                              "\" is not a whole number"});
    }
}

struct AddTextTest : ::testing::Test {
    std::unique_ptr<TestWorld> t = std::make_unique<TestWorld>();
    double dt = 0.25;  // frame times that add up exactly, so halves are real halves
    void open(int v1, int v2, float duration, double frame) {
        dt = frame;
        t->world.scenes().registerScene("Result", [=](World& w) {
            GameObject& o = w.create("Result");
            Text& label = o.addComponent<Text>();
            AudioSource& sound = o.addComponent<AudioSource>();
            // A looping sound does not end by itself, so when the tests find it disabled, it was
            // the counter that switched it off.
            sound.loop = true;
            sound.play();
            auto& a = o.addComponent<AddText>();
            a.resultText = &label;
            a.Audio = &sound;
            a.value1 = v1;
            a.value2 = v2;
            a.animationDuration = duration;
        });
        t->world.scenes().load("Result");
        // This step brings the scene up and is the count's frame at time 0. The texts collected by
        // frames therefore begin one dt later.
        t->step(dt);
    }
    std::string text() { return t->world.find("/Result")->getComponent<Text>()->text; }
    AudioSource& sound() { return *t->world.find("/Result")->getComponent<AudioSource>(); }
    std::vector<std::string> frames(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            t->step(dt);
            out.push_back(text());
        }
        return out;
    }
};

TEST_F(AddTextTest, DefaultsCountToSeventyOverTwoSecondsThenTheSoundGoesOff) {
    open(20, 50, 2, 0.25);
    EXPECT_EQ(t->world.find("/Result")->getComponent<AddText>()->result, 70);
    // The rounded values come from 8.75, 17.5, 26.25, 35, 43.75, 52.5 and 61.25. The two halves go
    // to the even side, so 17.5 rises to 18 but 52.5 drops to 52.
    EXPECT_EQ(text(), "0");
    // 70 x t / 2 at t = 0.25, 0.5 ... 1.75
    EXPECT_EQ(frames(7), (std::vector<std::string>{"9", "18", "26", "35", "44", "52", "61"}));
    EXPECT_TRUE(sound().enabled());
    // The eighth frame reaches t = 2, where the full result and the end of the sound must come
    // together.
    EXPECT_EQ(frames(1), std::vector<std::string>{"70"});
    EXPECT_FALSE(sound().enabled());
    EXPECT_EQ(frames(4), std::vector<std::string>(4, "70"));
}

TEST_F(AddTextTest, HalvesGoToTheEvenNeighbour) {
    // 4 x t at t = 0.125, 0.25 ... 0.875: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
    open(3, 1, 1, 0.125);
    EXPECT_EQ(frames(8), (std::vector<std::string>{"0", "1", "2", "2", "2", "3", "4", "4"}));
}

TEST_F(AddTextTest, NoDurationShowsTheResultAtOnce) {
    // With a duration of 0 there is no span to count over, so the result is up and the sound off
    // already after the single step that open makes.
    open(2000, 0, 0, 0.02);
    EXPECT_EQ(text(), "2000");
    EXPECT_FALSE(sound().enabled());
}

} // namespace
