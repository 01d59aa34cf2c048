// The app's handling of the store's files, and trace lines.
#include <gtest/gtest.h>

#include <sstream>

#include "RunnerSupport.h"
#include "app/StoreFiles.h"
#include "app/Trace.h"
#include "platform/TestWorld.h"
#include "state/PrefStore.h"
#include "state/StoreFixtures.h"

#include <sqlite3.h>

using namespace cwtest;

namespace {

using storetest::storedInt;

}  // namespace

TEST(StoreBackup, LastGoodCopyIsRefreshedInTheFrameEachSceneIsEntered) {
    TempDir tmp;
    const fs::path file = tmp / "progress.db";
    TestWorld t;
    PrefStore store(file);
    t.world.scenes().registerScene("A", [](cw::World&) {});
    t.world.scenes().registerScene("B", [](cw::World&) {});
    // The backup object lives inside the closure, so what it remembers carries over from one frame
    // to the next; the lambda is mutable for that reason.
    t.world.addEndOfFrameHook([&, backups = cw::app::BackupAtSceneChange{}]() mutable {
        // Commit comes before the backup so that the copy holds values set during the same frame:
        // the 10 set before the first step is already in it after that step.
        store.commit();
        backups.endOfFrame(t.world, store);
    });
    t.world.scenes().load("A");
    PrefStore::SetInt("TotalCash", 10);
    t.step();
    EXPECT_EQ(storedInt(store.backupFile(), "TotalCash"), 10);
    PrefStore::SetInt("TotalCash", 20);
    t.step();
    t.step();
    EXPECT_EQ(storedInt(file, "TotalCash"), 20);
    EXPECT_EQ(storedInt(store.backupFile(), "TotalCash"), 10);  // same scene: no new copy
    t.world.scenes().load("B");
    t.step();
    EXPECT_EQ(storedInt(store.backupFile(), "TotalCash"), 20);
}

TEST(StoreBackup, RemovingTheStoreRemovesItsLastGoodCopy) {
    TempDir tmp;
    const fs::path file = tmp / "progress.db";
    { PrefStore store(file); PrefStore::SetInt("TotalCash", 1); }
    // Asserted first, since the check after removal would pass for nothing if no copy had ever
    // existed. No scene is entered here, so the copy does not depend on a scene change.
    ASSERT_TRUE(fs::exists(PrefStore::backupFileFor(file)));
    std::string message;
    ASSERT_TRUE(cw::app::removeStoreFile(file, tmp.path(), message)) << message;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(PrefStore::backupFileFor(file)));
}

TEST(TraceLines, EveryLineOfAMessageIsStampedOnItsOwn) {
    std::ostringstream out;
    cw::app::Trace trace(out);
    trace.setClock([] { return 1.5; });
    trace.line("store: damaged (*** in database main ***\nPage 3: btree\r\nPage 4: free)");
    trace.line("plain");
    trace.line("ends with a break\n");
    // A carriage return before a break is dropped, and a break at the very end adds no empty
    // stamped line: three calls give five lines.
    EXPECT_EQ(out.str(),
              "[ 1.500] store: damaged (*** in database main ***\n"
              "[ 1.500] Page 3: btree\n"
              "[ 1.500] Page 4: free)\n"
              "[ 1.500] plain\n"
              "[ 1.500] ends with a break\n");
}

TEST(RunnerStore, DamagedStoreIsReplacedByTheCopyOfTheLastRun) {
    TempDir tmp;
    const fs::path data = tmp / "data";
    // Each call rewrites the scenario but keeps the data directory, so the second run meets what
    // the first one left.
    auto play = [&](const std::string& body) {
        const fs::path f = tmp / "case.scn";
        writeFile(f, "content " + fixture("ui").string() + "\n" + body);
        return runCoachway({"--headless", "--scenario", f.string(), "--data-dir", data.string()});
    };
    ASSERT_EQ(play("set pref int TotalCash 500\nwait 0.1\n").code, 0);
    // Only the main file is overwritten, with bytes that are no SQLite database; the copy stays
    // intact.
    writeFile(data / "progress.db", std::string(4096, 'x'));
    // This scenario sets nothing, so 500 can only come from the first run's data.
    BinaryRun r = play("expect pref int TotalCash 500\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("] store: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the last good copy, saved "), std::string::npos) << r.output;
}
