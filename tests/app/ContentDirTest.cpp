// Where the program finds its content: beside an installed program, else the built-in folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/App.h"

namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test programs running at the same time apart; the first
// remove_all clears what an earlier run may have left.
TEST(ContentDir, AnInstalledProgramUsesTheContentBesideIt) {
    fs::path root = fs::temp_directory_path() / ("cw-install-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share/coachway/content");
    const fs::path program = root / "bin/coachway";
    struct Case {
        const char* what;
        bool buildList;
        fs::path expect;
    };
    // The order matters: the first case needs build.json to be absent, and the second writes it
    // into the same tree.
    for (Case c : {Case{"no build list beside it", false, "/built/in"},
                   Case{"its own content", true, root / "share/coachway/content"}}) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the lookup below.
        if (c.buildList) std::ofstream(root / "share/coachway/content/build.json") << R"({"scenes": ["Start"]})";
        EXPECT_EQ(cw::app::installedContentDir(program, "/built/in"), c.expect) << c.what;
    }
    // With no program path there is nothing to look beside, so the built-in folder is the answer.
    EXPECT_EQ(cw::app::installedContentDir({}, "/built/in"), "/built/in");
    fs::remove_all(root);
}

TEST(ContentDir, HintsWinOverTheInstalledContent) {
    cw::app::Options o;
    o.content = "/from/the/command/line";
    EXPECT_EQ(cw::app::contentDir(o, "/from/the/scenario"), "/from/the/command/line");
    o.content.reset();
    EXPECT_EQ(cw::app::contentDir(o, "/from/the/scenario"), "/from/the/scenario");
}

} // namespace
