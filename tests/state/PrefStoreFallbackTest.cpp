// The last good copy, and stores that can be read but not written.
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/StoreFixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

using namespace storetest;

namespace {

// Commits as frames would until one is written; false if none is within the tries.
bool commitWithin(PrefStore& store, int frames) {
    // The first successful commit ends the loop, so later frames are not committed. A count of
    // zero gives false without a single try.
    for (int i = 0; i < frames; ++i)
        if (store.commit()) return true;
    return false;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// ---- the last good copy ----------------------------------------------------------

TEST(PrefStoreBackup, CopyHoldsWhatWasCommittedWhenItWasMade) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    PrefStore store(file);
    PrefStore::SetInt(Keys::TotalCash, 1);
    ASSERT_TRUE(store.commit());
    // The copy is made between the two commits, so it must stay at 1 while the live store moves on
    // to 2.
    ASSERT_TRUE(store.backup());
    PrefStore::SetInt(Keys::TotalCash, 2);
    ASSERT_TRUE(store.commit());
    {
        // The inner scope ends this reader before the next backup replaces the file it has open.
        RawDb copy(store.backupFile());
        EXPECT_EQ(copy.scalar("SELECT ivalue FROM prefs WHERE key = 'TotalCash'"), 1);
    }
    ASSERT_TRUE(store.backup());
    RawDb copy(store.backupFile());
    EXPECT_EQ(copy.scalar("SELECT ivalue FROM prefs WHERE key = 'TotalCash'"), 2);
    // One self-contained file: nothing of it lives in a log beside it.
    EXPECT_FALSE(fs::exists(plus(store.backupFile(), "-wal")));
    EXPECT_FALSE(fs::exists(plus(store.backupFile(), "-new")));
}

// Folding the log into the file syncs it, so frames leave it to the scene change (where the
// backup runs); seen in the file alone, without its log beside it.
TEST(PrefStoreBackup, FramesLeaveTheLogToTheSceneChangeWhichFoldsItIn) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    // Copies the main file without its "-wal", so a query sees just what has been folded in.
    // nullopt here means the value still lives in the log alone. Overwriting is needed because the
    // helper runs three times on the same target name.
    auto fileAlone = [&] {
        const fs::path alone = dir.path() / "alone.db";
        fs::copy_file(file, alone, fs::copy_options::overwrite_existing);
        RawDb db(alone);
        return db.scalar("SELECT ivalue FROM prefs WHERE key = 'TotalCash'");
    };
    PrefStore store(file);
    PrefStore::SetInt(Keys::TotalCash, 1);
    ASSERT_TRUE(store.commit());
    ASSERT_TRUE(store.backup());  // a short log stays where it is
    EXPECT_EQ(fileAlone(), std::nullopt);
    // Each pass changes the value and commits, which appends at least one page to the write-ahead
    // log. The 1,499 commits therefore pass the 1,000-page mark even if the log was empty before.
    for (int frame = 2; frame <= 1500; ++frame) {  // past the 1,000 pages SQLite would fold at
        PrefStore::SetInt(Keys::TotalCash, frame);
        ASSERT_TRUE(store.commit());
    }
    EXPECT_EQ(fileAlone(), std::nullopt);
    ASSERT_TRUE(store.backup());
    EXPECT_EQ(fileAlone(), 1500);
}

TEST(PrefStoreBackup, DamagedStoreIsReplacedByTheCopyMadeAtExitAndThePlayerToldHowOld) {
    TempDir dir;
    const fs::path file = savedStore(dir, 100, "Ana");
    ASSERT_TRUE(fs::exists(PrefStore::backupFileFor(file)));
    // These bytes do not form a SQLite header, so the file cannot be opened as a database and the
    // copy checked above is the one source left.
    writeBytes(file, "scribbled over");
    {
        PrefStore store(file);
        const std::string& msg = store.lastMessage();
        EXPECT_TRUE(contains(msg, "damaged")) << msg;
        EXPECT_TRUE(contains(msg, "moved aside")) << msg;
        EXPECT_TRUE(contains(msg, "the last good copy, saved ")) << msg;
        // "0 seconds", or "1 second" on a slow machine
        EXPECT_TRUE(contains(msg, " seconds ago (") || contains(msg, " 1 second ago (")) << msg;
        EXPECT_TRUE(contains(msg, " UTC), was restored")) << msg;
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 100);
        EXPECT_EQ(PrefStore::GetString(Keys::Name), "Ana");
        const auto aside = setAside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        // The damaged bytes must survive unchanged under the new name; restoring the copy may not
        // destroy what was there.
        EXPECT_EQ(readBytes(aside[0]), "scribbled over");
        // No commit follows: closing the store at the end of the scope has to write 150, which the
        // reopened store below then reads.
        PrefStore::SetInt(Keys::TotalCash, 150);
    }
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 150);
}

TEST(PrefStoreBackup, DamagedCopyIsNotUsedAndPlayStartsFresh) {
    TempDir dir;
    const fs::path file = savedStore(dir, 100);
    // Both files are broken before the store opens, so neither can supply the saved 100.
    writeBytes(PrefStore::backupFileFor(file), "the copy is broken too");
    writeBytes(file, "scribbled over");
    PrefStore store(file);
    EXPECT_TRUE(contains(store.lastMessage(), "starting with fresh progress")) << store.lastMessage();
    // HasKey tells a missing key from one stored as 0, which GetInt alone would not show.
    EXPECT_FALSE(PrefStore::HasKey(Keys::TotalCash));
}

// ---- read, but not written ---------------------------------------------------------

TEST(PrefStoreReadOnly, LockedStoreIsReadAndWritesGoInOnceTheLockIsReleased) {
    TempDir dir;
    const fs::path file = savedStore(dir, 900, "Ana");
    const std::string original = readBytes(file);
    RawDb other(file);
    // In WAL mode an exclusive transaction still lets others read. With a rollback journal it
    // shuts out readers too, so the store has to get its values in spite of a full lock. The
    // switch itself needs the file to have no other connection.
    ASSERT_TRUE(other.exec("PRAGMA journal_mode=DELETE"));
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    {
        PrefStore store(file);
        // Taken by value, because a reference could end up comparing the message with itself after
        // the failed commits.
        const std::string msg = store.lastMessage();
        EXPECT_TRUE(contains(msg, "\"" + file.string() + "\" cannot be written")) << msg;
        EXPECT_TRUE(contains(msg, "changes are kept")) << msg;
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.readOnly());
        // A lock is not damage, so the file must stay where it is.
        EXPECT_TRUE(setAside(dir.path()).empty());
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 900);
        EXPECT_EQ(PrefStore::GetString(Keys::Name), "Ana");

        PrefStore::SetInt(Keys::TotalCash, 950);
        EXPECT_FALSE(commitWithin(store, 100));
        EXPECT_EQ(store.lastMessage(), msg);  // said once
        EXPECT_TRUE(store.dirty());
        // The change is served from memory although none of the 100 commits reached the file.
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 950);

        ASSERT_TRUE(other.exec("ROLLBACK"));
        // Several tries are allowed, as the first commit after the lock goes need not be the one
        // that gets through.
        EXPECT_TRUE(commitWithin(store, 100));
        EXPECT_FALSE(store.readOnly());
        EXPECT_FALSE(store.dirty());
        EXPECT_TRUE(contains(store.lastMessage(), "written again")) << store.lastMessage();
        PrefStore::SetInt(Keys::Earning, 3);
        EXPECT_TRUE(store.commit());  // normal writes again: the very next frame
    }
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 950);
    EXPECT_EQ(PrefStore::GetInt(Keys::Earning), 3);
    EXPECT_EQ(PrefStore::GetString(Keys::Name), "Ana");
}

TEST(PrefStoreReadOnly, DirectoryNamedLikeTheLogDoesNotMoveAnIntactStoreAside) {
    TempDir dir;
    const fs::path file = savedStore(dir, 400);
    // SQLite needs a regular file at this path for its write-ahead log. With a directory in the
    // way the log cannot be opened, though the database itself is intact.
    fs::create_directory(plus(file, "-wal"));
    {
        PrefStore store(file);
        EXPECT_TRUE(contains(store.lastMessage(), plus(file, "-wal").string())) << store.lastMessage();
        EXPECT_TRUE(store.readOnly());
        EXPECT_TRUE(setAside(dir.path()).empty());
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 400);
        PrefStore::SetInt(Keys::TotalCash, 410);
        EXPECT_FALSE(commitWithin(store, 40));
        // fs::remove deletes a directory only if it is empty and throws otherwise, so this also
        // shows that nothing was put inside.
        fs::remove(plus(file, "-wal"));
        EXPECT_TRUE(commitWithin(store, 40));
        EXPECT_FALSE(store.readOnly());
    }
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 410);
}

TEST(PrefStoreReadOnly, StoreInAFolderThatCannotBeWrittenIsRead) {
    // Permission bits do not hold back root, so the body has to run as an ordinary user for the
    // folder to be really unwritable.
    asUnprivileged([] {
        TempDir dir;
        const fs::path folder = dir.path() / "data";
        const fs::path file = folder / "progress.db";
        {
            PrefStore store(file);
            PrefStore::SetInt(Keys::TotalCash, 30);
        }
        // Read and search rights still let the file be found and opened, but no log or journal can
        // be created beside it.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        {
            PrefStore store(file);
            EXPECT_TRUE(store.readOnly()) << store.lastMessage();
            // The notice stands for as long as the store cannot be written, and is empty again
            // after the first commit that succeeds.
            EXPECT_EQ(store.notice(), store.lastMessage());
            EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 30);
            PrefStore::SetInt(Keys::TotalCash, 31);
            EXPECT_FALSE(store.commit());
            fs::permissions(folder, fs::perms::owner_all);
            EXPECT_TRUE(commitWithin(store, 40));
            EXPECT_EQ(store.notice(), "");
        }
        PrefStore store(file);
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 31);
    });
}

// A killed game leaves its write-ahead log; on a folder that has since become read-only,
// files and all (a medium mounted read-only), the store is read with it, and the message
// gives SQLite's reason, not "not an error".
TEST(PrefStoreReadOnly, KilledStoreInAFolderThatCannotBeWrittenSaysWhy) {
    asUnprivileged([] {
        TempDir dir;
        const fs::path folder = dir.path() / "data";
        const fs::path file = folder / "progress.db";
        // Empties the stdio buffers before the fork, so the child holds no copy of pending output
        // that could be printed twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            PrefStore store(file);
            for (int i = 0; i < 20; ++i) PrefStore::SetInt(indexedKey("Levels", i), i + 1);  // one log row
            PrefStore::SetInt(Keys::TotalCash, 40);
            // _exit runs no destructors, so the store is never closed and its "-wal" stays behind.
            // The exit code carries the commit's result to the parent.
            _exit(store.commit() ? 0 : 1);  // no quit: as if killed
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Without a leftover log the rest would test an ordinary read-only file.
        ASSERT_TRUE(fs::exists(plus(file, "-wal")));
        // The files lose their write permission as well as the folder, so an existing log cannot
        // be written either.
        for (const auto& e : fs::directory_iterator(folder)) fs::permissions(e.path(), fs::perms::owner_read);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        {
            PrefStore store(file);
            const std::string msg = store.lastMessage();
            EXPECT_TRUE(store.readOnly()) << msg;
            EXPECT_FALSE(contains(msg, "not an error")) << msg;
            // Either text is accepted, since SQLite may fail on writing a read-only file or on
            // opening one it cannot create.
            EXPECT_TRUE(contains(msg, "cannot be written (attempt to write a readonly database") ||
                        contains(msg, "cannot be written (unable to open database file"))
                << msg;
            // The child never folded its log, so 40 has to come from there. Levels19 is the last
            // pass of its loop, i = 19, stored as i + 1 = 20.
            EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 40);
            EXPECT_EQ(PrefStore::GetInt("Levels19"), 20);
        }
        // Write access is needed again for the normal open below, and for deleting the folder's
        // contents afterwards.
        fs::permissions(folder, fs::perms::owner_all);
        for (const auto& e : fs::directory_iterator(folder)) fs::permissions(e.path(), fs::perms::owner_all);
        PrefStore store(file);
        EXPECT_EQ(store.lastMessage(), "");
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 40);
    });
}
