// The sound report a listening check reads: the output, the scenes and listener over time,
// each sound's starts and audible stretches, and the clips that had no sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/window/AudioLibrary.h"
#include "app/window/AudioMixer.h"
#include "app/window/SoundReport.h"

namespace {

using namespace cw;

const std::filesystem::path kSounds = std::filesystem::path(COACHWAY_SOURCE_DIR) / "content" / "sounds";

TEST(SoundReport, TellsWhatWasHeardWhenAndWhere) {
    AudioMixer mixer(22050);
    mixer.keepHistory(true);
    AudioLibrary library(kSounds, {});
    SoundReport report;
    std::vector<float> out(2205);
    report.note(0, "MainMenu", 1);
    mixer.play(library.sound("click"), 1, 1, false);
    mixer.mix(out.data(), 2205);
    report.note(0.1, "MainMenu", 1);  // nothing moved: nothing noted
    report.note(0.1, "MainMenu", 0);
    mixer.play(library.sound("no_such_clip"), 1, 1, false);  // heard as the quiet default
    mixer.mix(out.data(), 2205);
    report.note(0.2, "GamePlay", 0);
    std::istringstream text(report.text(mixer, library));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    const std::vector<std::string> want = {
        "output 0.200 peak 0.5000 clipped 0 limited 0",
        "scene 0.000 MainMenu",
        "listener 0.000 1.000",
        "listener 0.100 0.000",
        "scene 0.200 GamePlay",
        "clip click starts 1 loudest 0.5000",
        "start click 0.000",
        "heard click 0.000 0.100",
        "clip default starts 1 loudest 0.1500",  // what an unknown clip is heard as
        "start default 0.100",
        "heard default 0.100 0.200",
        "missing no_such_clip",
    };
    EXPECT_EQ(lines, want);
}

TEST(SoundReport, WritesTheFileOrSaysItCannot) {
    AudioMixer mixer;
    AudioLibrary library(kSounds, {});
    SoundReport report;
    const auto file = std::filesystem::temp_directory_path() / "coachway-sound-report-test.txt";
    ASSERT_TRUE(report.write(file, mixer, library));
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "output 0.000 peak 0.0000 clipped 0 limited 0");
    std::filesystem::remove(file);
    EXPECT_FALSE(report.write(std::filesystem::path("/nonexistent-dir") / "report.txt", mixer, library));
}

} // namespace
