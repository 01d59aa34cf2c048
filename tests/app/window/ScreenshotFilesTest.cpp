// The screenshot key's files: named after the moment, in the data folder's
// screenshots folder, and never over a picture already there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/window/ScreenshotFiles.h"

namespace {

namespace fs = std::filesystem;

std::tm moment(int year, int month, int day, int h, int m, int s) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so January 2027 is stored as 127 and 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

class ScreenshotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder, so tests of this fixture running side by
        // side do not delete each other's files. Clearing it first drops what a broken-off run
        // left behind.
        dir = fs::temp_directory_path() / ("cw-shots-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    fs::path dir;
};

TEST_F(ScreenshotFiles, NamedAfterTheMomentWithLeadingZeros) {
    EXPECT_EQ(cw::nextScreenshotFile(dir, moment(2027, 1, 4, 3, 5, 9)), dir / "coachway-20270104-030509.png");
    EXPECT_EQ(cw::nextScreenshotFile(dir, moment(1999, 12, 31, 23, 59, 58)), dir / "coachway-19991231-235958.png");
}

TEST_F(ScreenshotFiles, PressesInOneSecondKeepEveryPicture) {
    const std::tm t = moment(2027, 1, 4, 3, 5, 9);
    touch("coachway-20270104-030509.png");
    // The count starts at 2, as the plain name is the first picture.
    EXPECT_EQ(cw::nextScreenshotFile(dir, t), dir / "coachway-20270104-030509-2.png");
    touch("coachway-20270104-030509-2.png");
    touch("coachway-20270104-030509-3.png");
    EXPECT_EQ(cw::nextScreenshotFile(dir, t), dir / "coachway-20270104-030509-4.png");
    // Another second starts again at the plain name.
    EXPECT_EQ(cw::nextScreenshotFile(dir, moment(2027, 1, 4, 3, 5, 10)), dir / "coachway-20270104-030510.png");
}

TEST_F(ScreenshotFiles, ALinkInTheWayIsNotWrittenThrough) {
    const fs::path elsewhere = dir / "elsewhere.png";
    // An existence check that follows links would call this name free, and a picture saved under
    // it would land in elsewhere.png. The link itself has to count as taken.
    fs::create_symlink(elsewhere, dir / "coachway-20270104-030509.png");  // dangling: nothing there yet
    EXPECT_EQ(cw::nextScreenshotFile(dir, moment(2027, 1, 4, 3, 5, 9)), dir / "coachway-20270104-030509-2.png");
}

TEST(ScreenshotDir, BesideTheSavedProgress) {
    EXPECT_EQ(cw::screenshotDir("/data/coachway/progress.db"), fs::path("/data/coachway/screenshots"));
    // A bare file name has no parent folder, so the current one is spelled out; paths compare
    // element by element, and "screenshots" alone would not equal this.
    EXPECT_EQ(cw::screenshotDir("progress.db"), fs::path("./screenshots"));
}

} // namespace
