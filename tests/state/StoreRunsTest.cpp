// The real game binary on a saved-progress folder: two copies at once, a damaged pair of
// files, a file-size limit, a read-only folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/RunnerSupport.h"
#include "state/StoreFixtures.h"

using namespace cwtest;
using storetest::storedInt;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// City level 1 with the first coach, from the instructions to the completion; its coins,
// gift and completion pay 1,100.
const char* const kCityFinish = R"(scene Citymode
set static Levels4_Lumbrix.LevelNo4 0
set static LevelSelection.levelNO 0
set static VehicleSelection_Lumbrix._index 0
press /Level0/Instruction/OkButton
drive 1 0
wait-until hidden /Level0/coin0/Marker within 10
wait-until shown /Canvas/Popups/Gift within 5
wait-until shown /Level0/npick2/Scene within 10
drive 0 0
wait 10.2
wait-until shown /Canvas/Uimain within 3
drive 1 0
wait-until shown /WashMachine within 20
drive 0 0
wait-until log "Level Completed" within 5
wait-until shown /Canvas/CompletePanel within 6
expect pref int Levels40 1
)";

fs::path scenarioFile(const TempDir& tmp, const std::string& name, const std::string& text) {
    const fs::path f = tmp / name;
    writeFile(f, text);
    return f;
}

BinaryRun play(const fs::path& scenario, const fs::path& data, const std::string& env = {}) {
    return runCoachway({"--headless", "--scenario", scenario.string(), "--data-dir", data.string()}, true, env);
}

// A copy of the game running beside the test, its output read line by line.
class RunningCopy {
public:
    // argv[0] is the program to run.
    explicit RunningCopy(std::vector<std::string> argv) {
        int out[2];
        if (pipe(out) != 0) return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[0]);
            close(out[1]);
            std::vector<char*> raw;
            for (auto& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(argv.front().c_str(), raw.data());
            _exit(127);
        }
        close(out[1]);
        out_ = fdopen(out[0], "r");
    }
    ~RunningCopy() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            finish();
        }
        if (out_) std::fclose(out_);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;
    pid_t pid() const { return pid_; }
    // Reads its output up to a line holding `part`; false at its end.
    bool waitFor(const std::string& part) {
        char line[4096];
        while (out_ && std::fgets(line, sizeof line, out_)) {
            output_ += line;
            if (contains(line, part)) return true;
        }
        return false;
    }
    // Reads the rest of its output and its exit code (-1: ended by a signal).
    int finish() {
        char buf[4096];
        std::size_t n;
        while (out_ && (n = std::fread(buf, 1, sizeof buf, out_)) > 0) output_.append(buf, n);
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    std::string output_;
    bool ended_ = false;
};

}  // namespace

// Two copies each finish a city level from 5,000 coins: the first saves its 6,100; the
// second is told at start and at quit that its progress is not saved, and writes nothing.
TEST(StoreRuns, SecondCopyOfTheGameIsRefusedWritingAndSaysSo) {
    TempDir tmp;
    const fs::path data = tmp / "data";
    ASSERT_EQ(play(scenarioFile(tmp, "seed.scn", "set pref int TotalCash 5000\nwait 0.1\n"), data).code, 0);
    const fs::path level = scenarioFile(tmp, "city.scn", kCityFinish);

    RunningCopy first({COACHWAY_BINARY, "--headless", "--scenario", level.string(), "--data-dir", data.string()});
    ASSERT_TRUE(first.waitFor("] store: ")) << first.output();  // it has the folder
    ASSERT_EQ(kill(first.pid(), SIGSTOP), 0);
    const auto before = storetest::folderBytes(data);
    const BinaryRun second = play(level, data);
    const auto after = storetest::folderBytes(data);
    ASSERT_EQ(kill(first.pid(), SIGCONT), 0);
    EXPECT_EQ(first.finish(), 0) << first.output();

    EXPECT_EQ(second.code, 0) << second.output;  // it played the level through
    const std::string held = "is in use by another running copy of the game (pid " + std::to_string(first.pid()) + ", started ";
    EXPECT_TRUE(contains(second.output, "Saved progress folder \"" + data.string() + "\" " + held)) << second.output;
    EXPECT_TRUE(contains(second.output, "this copy plays without saving")) << second.output;
    EXPECT_TRUE(contains(second.output, "This copy of the game did not save ")) << second.output;
    EXPECT_TRUE(contains(second.output, " changed values: saved progress folder")) << second.output;
    EXPECT_TRUE(before == after) << "the second copy wrote into the folder";
    EXPECT_EQ(storedInt(data / "progress.db", "TotalCash"), 6100);

    // With the folder free again the next copy saves.
    EXPECT_EQ(play(level, data).code, 0);
    EXPECT_EQ(storedInt(data / "progress.db", "TotalCash"), 7200);
}

// Both files damaged: the store as a whole, its last good copy in one row. Every readable
// value is played with, and the copy taken at quit keeps them.
TEST(StoreRuns, DamagedStoreAndDamagedCopyKeepEveryReadableValue) {
    TempDir tmp;
    const fs::path data = tmp / "data";
    ASSERT_EQ(play(scenarioFile(tmp, "seed.scn", "set pref int TotalCash 500\nset pref string Name Ana\nwait 0.1\n"), data).code, 0);
    {
        storetest::RawDb copy(data / "progress.db.backup");
        ASSERT_TRUE(copy.exec("PRAGMA ignore_check_constraints=ON; INSERT INTO prefs VALUES('odd', 9, 1, NULL, NULL)"));
    }
    writeFile(data / "progress.db", std::string(4096, 'x'));
    const fs::path check = scenarioFile(tmp, "check.scn", "expect pref int TotalCash 500\nexpect pref string Name Ana\n");
    const BinaryRun r = play(check, data);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "moved aside to \"" + (data / "progress.db.damaged-").string())) << r.output;
    EXPECT_TRUE(contains(r.output, "is copied to \"" + (data / "progress.db.backup.damaged-").string())) << r.output;
    EXPECT_TRUE(contains(r.output, "every value still readable in either is kept")) << r.output;
    const BinaryRun again = play(check, data);
    EXPECT_EQ(again.code, 0) << again.output;
    EXPECT_FALSE(contains(again.output, "damaged")) << again.output;
}

// Past a file-size limit the writes fail with a message instead of the game being killed,
// and what could not be written at quit goes into the file at the next start.
TEST(StoreRuns, FileSizeLimitFailsTheWritesWithAMessageAndTheChangesAreKept) {
    TempDir tmp;
    const fs::path data = tmp / "data";
    ASSERT_EQ(play(scenarioFile(tmp, "seed.scn", "set pref int TotalCash 1\nwait 0.1\n"), data).code, 0);
    std::string frames;
    for (int i = 2; i <= 60; ++i) frames += "set pref int TotalCash " + std::to_string(i) + "\nwait 0.1\n";
    scenarioFile(tmp, "frames.scn", frames);
    // The limit is the shell's, around the binary.
    const std::string cmd = "ulimit -f 48 && exec " + shellQuote(COACHWAY_BINARY) + " --headless --scenario " +
                            shellQuote((tmp / "frames.scn").string()) + " --data-dir " + shellQuote(data.string()) + " 2>&1";
    FILE* pipe = popen(("bash -c " + shellQuote(cmd)).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << status << "\n" << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_TRUE(contains(out, "could not be written (")) << out;
    EXPECT_TRUE(contains(out, "could not be written at quit (")) << out;
    EXPECT_TRUE(contains(out, "are kept in \"" + (data / "progress.db.unsaved").string() + "\"")) << out;
    const BinaryRun next = play(scenarioFile(tmp, "check.scn", "expect pref int TotalCash 60\n"), data);
    EXPECT_EQ(next.code, 0) << next.output;
    EXPECT_TRUE(contains(next.output, "are in the file now")) << next.output;
    EXPECT_FALSE(fs::exists(data / "progress.db.unsaved"));
}

// A game killed in the middle of a frame log leaves its write-ahead log; on a folder made
// read-only since (files and all, as a medium mounted read-only) the next copy is told
// SQLite's reason. Run as nobody when the tests run as root, whom permissions do not bind.
TEST(StoreRuns, KilledStoreOnAReadOnlyFolderGivesTheRealReason) {
    TempDir tmp;
    const bool root = geteuid() == 0;
    fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const fs::path data = tmp / "data";
    const fs::path content = tmp / "content";
    fs::create_directories(data);
    fs::copy(fixture("ui"), content, fs::copy_options::recursive);
    std::vector<std::string> asUser;
    std::string program = COACHWAY_BINARY;
    if (root) {
        ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
        asUser = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        // nobody may not reach the build folder: then a copy of the binary it can run.
        const std::string tryRun = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups " +
                                   shellQuote(program) + " --version >/dev/null 2>&1";
        if (std::system(tryRun.c_str()) != 0) {
            program = (tmp / "coachway").string();
            fs::copy_file(COACHWAY_BINARY, program);
            fs::permissions(program, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        }
        asUser.push_back(program);
    }
    std::string frames = "content " + content.string() + "\nwait 0.1\n";
    for (int i = 0; i < 6; ++i) frames += "set pref int P" + std::to_string(i) + " " + std::to_string(i + 1) + "\n";
    frames += "wait 0.1\nset pref int Marker 1\nwait 3000\nwait 3000\n";
    const fs::path killed = scenarioFile(tmp, "killed.scn", frames);
    {
        std::vector<std::string> argv = asUser;
        if (!root) argv.push_back(program);
        argv.insert(argv.end(), {"--headless", "--scenario", killed.string(), "--data-dir", data.string()});
        RunningCopy game(argv);
        ASSERT_TRUE(game.waitFor("set pref int Marker 1")) << game.output();  // the frame of six was committed
        kill(game.pid(), SIGKILL);
        EXPECT_EQ(game.finish(), -1);
    }
    ASSERT_TRUE(fs::exists(data / "progress.db-wal"));
    for (const auto& e : fs::directory_iterator(data)) fs::permissions(e.path(), fs::perms::owner_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path check = scenarioFile(tmp, "check.scn", "content " + content.string() + "\nexpect pref int P5 6\n");
    std::string cmd;
    for (const std::string& a : asUser) cmd += shellQuote(a) + " ";
    if (!root) cmd += shellQuote(program) + " ";
    cmd += "--headless --scenario " + shellQuote(check.string()) + " --data-dir " + shellQuote(data.string()) + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = pclose(pipe);
    fs::permissions(data, fs::perms::owner_all);
    for (const auto& e : fs::directory_iterator(data)) fs::permissions(e.path(), fs::perms::owner_all);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_FALSE(contains(out, "not an error")) << out;
    EXPECT_TRUE(contains(out, "cannot be written (attempt to write a readonly database)")) << out;
}
