// Changes that cannot be written by the end of a session: kept beside the file for the next
// start, or said to be lost; never dropped without a word.
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/StoreFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace storetest;

namespace {

// Checks what happens to changes a session cannot write when it ends. Each test saves a store,
// closes it, then blocks writing with an outside lock or folder permissions, or plants an
// unreadable side file, and opens the store again. The static PrefStore calls act on the store
// open at that moment, so scopes decide when a session ends and its quit messages appear. Evidence
// comes from captured stderr, lastMessage() and the values seen at the next start.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A store whose file another program keeps locked for the whole session; returns what the
// session printed to stderr.
std::string sessionUnderALock(const fs::path& file, const std::function<void()>& play) {
    RawDb other(file);
    // An exclusive transaction keeps readers out only in a rollback-journal mode; under
    // write-ahead logging they could still get in. The mode must change before BEGIN, as SQLite
    // cannot leave WAL inside a transaction.
    other.exec("PRAGMA journal_mode=DELETE");
    other.exec("BEGIN EXCLUSIVE");
    testing::internal::CaptureStderr();
    {
        // The inner scope ends the session while the lock is still held and stderr still captured.
        // With ROLLBACK first, the quit could write the file normally.
        PrefStore store(file);
        EXPECT_TRUE(store.readOnly());
        play();
        store.commit();
    }
    other.exec("ROLLBACK");
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(PrefStoreQuit, ChangesThatCannotBeWrittenAreKeptBesideTheFileAndFoldedInAtTheNextStart) {
    TempDir dir;
    const fs::path file = savedStore(dir, 900, "Ana");
    {
        PrefStore store(file);
        // Earning has to be in the file already, so that deleting it under the lock is a real
        // change: with TotalCash and Name that makes the 3 in the messages.
        PrefStore::SetInt(Keys::Earning, 4);
    }
    const std::string err = sessionUnderALock(file, [] {
        PrefStore::SetInt(Keys::TotalCash, 950);
        PrefStore::SetString(Keys::Name, "Bo");
        PrefStore::DeleteKey(Keys::Earning);
    });
    const fs::path side = PrefStore::unsavedFileFor(file);
    EXPECT_TRUE(contains(err, "\"" + file.string() + "\" could not be written at quit (")) << err;
    EXPECT_TRUE(contains(err, "the 3 changed values are kept in \"" + side.string() + "\" and go into it at the next start"))
        << err;
    ASSERT_TRUE(fs::exists(side));
    {
        PrefStore store(file);
        EXPECT_TRUE(contains(store.lastMessage(), "The 3 changed values the last session could not write were kept in \"" +
                                                      side.string() + "\" and are in the file now"))
            << store.lastMessage();
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 950);
        EXPECT_EQ(PrefStore::GetString(Keys::Name), "Bo");
        EXPECT_FALSE(PrefStore::HasKey(Keys::Earning));
        EXPECT_FALSE(fs::exists(side));
    }
    // A further start shows the folding-in happens once: no message, and 950 now comes from the
    // store file itself.
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 950);
}

TEST(PrefStoreQuit, WhenTheSideFileCannotBeWrittenEitherThePlayerIsToldTheChangesAreLost) {
    TempDir dir;
    const fs::path file = savedStore(dir, 900);
    // A folder occupying this name cannot be opened as a file for writing, which makes keeping the
    // changes fail as well.
    fs::create_directory(plus(PrefStore::unsavedFileFor(file), "-new"));
    const std::string err = sessionUnderALock(file, [] { PrefStore::SetInt(Keys::TotalCash, 950); });
    EXPECT_TRUE(contains(err, "could not be written at quit (")) << err;
    EXPECT_TRUE(contains(err, "the 1 changed value could not be kept in \"" + PrefStore::unsavedFileFor(file).string() +
                                  "\" either (")) << err;
    EXPECT_TRUE(contains(err, "so they are lost")) << err;
    PrefStore store(file);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 900);
}

TEST(PrefStoreQuit, AFolderThatCannotBeWrittenLosesTheChangesWithAMessage) {
    asUnprivileged([] {
        // Created inside the body so that, when the tests run as root, the folder belongs to the
        // unprivileged child.
        TempDir dir;
        const fs::path folder = dir.path() / "data";
        const fs::path file = folder / "progress.db";
        {
            PrefStore store(file);
            PrefStore::SetInt(Keys::TotalCash, 30);
        }
        // Without write permission on the folder no file can be created in it, so the side file
        // fails along with the store.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        testing::internal::CaptureStderr();
        {
            PrefStore store(file);
            PrefStore::SetInt(Keys::TotalCash, 31);
            PrefStore::SetInt(Keys::Earning, 1);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_TRUE(contains(err, "could not be written at quit (")) << err;
        EXPECT_TRUE(contains(err, "the 2 changed values could not be kept")) << err;
        EXPECT_TRUE(contains(err, "so they are lost")) << err;
        EXPECT_FALSE(contains(err, "as soon as it can be")) << err;
    });
}

TEST(PrefStoreQuit, ASideFileThatCannotBeReadIsMovedAsideAndNamed) {
    TempDir dir;
    const fs::path file = savedStore(dir, 900);
    const fs::path side = PrefStore::unsavedFileFor(file);
    // The explicit length matters: zero bytes in a plain literal would end the string early.
    for (const std::string& bytes : {std::string("coachway unsaved changes 1\n") + std::string(20, '\0'),
                                    std::string("something else entirely")}) {
        writeBytes(side, bytes);
        PrefStore store(file);
        EXPECT_TRUE(contains(store.lastMessage(), "\"" + side.string() + "\"")) << store.lastMessage();
        EXPECT_TRUE(contains(store.lastMessage(), "cannot be read; the file is moved aside to")) << store.lastMessage();
        EXPECT_FALSE(fs::exists(side));
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 900);
    }
}
