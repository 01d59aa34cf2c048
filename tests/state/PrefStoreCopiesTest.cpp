// Two running copies of the game on one saved-progress folder: the first owns it, the
// second reads it, says so and never writes into it.
#include "state/FolderLock.h"
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/StoreFixtures.h"
#include "app/StoreFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>

using namespace storetest;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Another running copy: a child process that opens the store, runs `opened` and holds it
// until let go (quits normally) or killed.
class OtherCopy {
public:
    // Two pipes keep parent and child in step: the child writes to ready once its store is open
    // and opened has run, then blocks reading go. If a pipe cannot be made, up() stays false and
    // the tests stop at their check of it.
    OtherCopy(const fs::path& file, const std::function<void()>& opened) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        // Output still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(go[1]);
            {
                PrefStore store(file);
                opened();
                if (write(ready[1], "r", 1) != 1) _exit(4);
                char c = 0;
                // The read returns 0 when the parent closes its end without writing, and the child
                // leaves without closing its store. After a byte the block ends normally, so the
                // store's destructor runs as at a real quit.
                if (read(go[0], &c, 1) != 1) _exit(0);  // the test ended without letting it quit
            }
            // Leaves at once, so the child never returns into the test it was forked from.
            _exit(0);
        }
        // The parent must drop its copy of the writing end: otherwise a child that died before
        // reporting would leave the read below waiting forever instead of returning 0.
        close(ready[1]);
        close(go[0]);
        go_ = go[1];
        char c = 0;
        up_ = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~OtherCopy() {
        // Once waited for, the pid may belong to another process, so ended_ keeps a signal from
        // being sent to it.
        if (pid_ > 0 && !ended_) kill();
        if (go_ >= 0) close(go_);
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;
    bool up() const { return up_; }
    pid_t pid() const { return pid_; }
    // Quits as the game does at the end of a session; true when it exited cleanly.
    bool quit() {
        if (write(go_, "q", 1) != 1) return false;
        return wait() == 0;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        wait();
    }

private:
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        // A child ended by a signal gives -1, which quit() reports as false.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid_ = -1;
    int go_ = -1;
    bool up_ = false;
    bool ended_ = false;
};

}  // namespace

TEST(PrefStoreCopies, SecondCopyReadsTheProgressSaysWhoHoldsItAndWritesNothing) {
    ASSERT_EQ(PrefStore::current(), nullptr);  // a child must not inherit an open store
    TempDir dir;
    const fs::path file = savedStore(dir, 5000, "Ana");
    OtherCopy first(file, [] {
        // Frames of many keys go to the log, which a second copy's fold would have deleted.
        for (int i = 0; i < 200; ++i) PrefStore::SetInt(indexedKey("Levels", i), 1);
        PrefStore::SetInt(Keys::TotalCash, 6000);
        PrefStore::current()->commit();
    });
    ASSERT_TRUE(first.up());
    // The child has committed and is blocked on its pipe, so any later difference in the folder
    // comes from this process.
    const auto before = folderBytes(dir.path());
    {
        PrefStore second(file);
        const std::string msg = second.lastMessage();
        EXPECT_TRUE(second.inUse());
        EXPECT_FALSE(second.persistent());
        EXPECT_TRUE(contains(msg, "\"" + dir.path().string() + "\" is in use by another running copy of the game (pid " +
                                      std::to_string(first.pid()) + ", started "))
            << msg;
        EXPECT_TRUE(contains(msg, "plays without saving")) << msg;
        EXPECT_EQ(second.notice(), msg);  // the window keeps showing it
        // 6000 is what the other copy committed after opening, not the 5000 the folder was
        // prepared with.
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 6000);
        EXPECT_EQ(PrefStore::GetString(Keys::Name), "Ana");
        EXPECT_EQ(PrefStore::GetInt("Levels199"), 1);
        // Changes are accepted in memory, but the commit is refused and leaves nothing marked as
        // pending.
        PrefStore::SetInt(Keys::TotalCash, 7050);
        PrefStore::SetString(Keys::Name, "Bo");
        EXPECT_FALSE(second.commit());
        EXPECT_FALSE(second.dirty());
        EXPECT_FALSE(second.backup());
        PrefStore::SetInt(Keys::TotalCash, 7100);
        second.commit();
    }
    // Compared after second has been destroyed, so this also covers whatever closing a store with
    // a new change would write.
    EXPECT_EQ(folderBytes(dir.path()), before);
    // The first copy dies without its quit: every frame it committed is still there.
    first.kill();
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 6000);
    EXPECT_EQ(PrefStore::GetString(Keys::Name), "Ana");
    EXPECT_EQ(PrefStore::GetInt("Levels0"), 1);
    EXPECT_EQ(PrefStore::GetInt("Levels199"), 1);
}

TEST(PrefStoreCopies, SecondCopyTellsAtQuitHowManyChangesItDidNotSave) {
    TempDir dir;
    const fs::path file = savedStore(dir, 10);
    OtherCopy first(file, [] {});
    ASSERT_TRUE(first.up());
    {
        PrefStore second(file);
        ASSERT_TRUE(second.inUse());
        second.commit();  // nothing changed: nothing to tell
    }
    // Capture starts before the store opens and ends after its destructor, because the message is
    // expected at closing.
    testing::internal::CaptureStderr();
    {
        PrefStore second(file);
        PrefStore::SetInt(Keys::TotalCash, 20);
        PrefStore::SetInt(Keys::Earning, 5);
        second.commit();
        // Three calls touch two keys, and the message counts 2: setting and then deleting Earning
        // is one changed value.
        PrefStore::DeleteKey(Keys::Earning);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "did not save 2 changed values: saved progress folder \"" + dir.path().string() +
                                  "\" is in use by another running copy (pid " + std::to_string(first.pid())))
        << err;
    EXPECT_TRUE(first.quit());
    PrefStore store(file);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 10);
}

TEST(PrefStoreCopies, FolderOfACopyThatWasKilledIsFreeAgain) {
    TempDir dir;
    const fs::path file = savedStore(dir, 10);
    {
        OtherCopy first(file, [] { PrefStore::SetInt(Keys::TotalCash, 11); });
        ASSERT_TRUE(first.up());
        // Returns only after the child has been waited for, so the process is truly gone before
        // the folder is opened again.
        first.kill();
    }
    PrefStore store(file);
    EXPECT_FALSE(store.inUse()) << store.lastMessage();
    EXPECT_EQ(store.lastMessage(), "");
    PrefStore::SetInt(Keys::TotalCash, 12);
    EXPECT_TRUE(store.commit());
}

// The folder is held against other processes, not against a second store in the same one.
TEST(PrefStoreCopies, StoresOfOneProcessOnOneFileShareTheFolder) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    PrefStore a(file);
    PrefStore b(file);
    EXPECT_FALSE(a.inUse());
    EXPECT_FALSE(b.inUse());
    PrefStore::SetInt(Keys::TotalCash, 3);
    EXPECT_TRUE(b.commit());
}

TEST(PrefStoreCopies, FreshProgressIsRefusedWhileAnotherCopyHoldsTheFolder) {
    TempDir dir;
    const fs::path file = savedStore(dir, 10);
    OtherCopy first(file, [] {});
    ASSERT_TRUE(first.up());
    std::string message;
    // A refusal must leave the file in place and explain itself in message; the same call succeeds
    // further down once the other copy has quit.
    EXPECT_FALSE(cw::app::removeStoreFile(file, dir.path(), message));
    EXPECT_TRUE(contains(message, "in use by another running copy of the game (pid " + std::to_string(first.pid())))
        << message;
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(first.quit());
    EXPECT_TRUE(cw::app::removeStoreFile(file, dir.path(), message)) << message;
    EXPECT_FALSE(fs::exists(file));
}

TEST(PrefStoreCopies, ALockFileThatIsNoFileIsReadOnlyNeverBlocking) {
    TempDir dir;
    const fs::path file = savedStore(dir, 10);
    // mkfifo fails if the path already exists, so a lock file left by preparing the store has to
    // go first.
    fs::remove(FolderLock::lockFileFor(file));
    // Opening a named pipe can wait until someone opens its other end, so a plain open of the lock
    // path could hang here. The store must instead open read-only and still give the saved values.
    ASSERT_EQ(mkfifo(FolderLock::lockFileFor(file).c_str(), 0644), 0);
    PrefStore store(file);
    EXPECT_TRUE(store.readOnly()) << store.lastMessage();
    EXPECT_TRUE(contains(store.lastMessage(), "is not a file")) << store.lastMessage();
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 10);
}
