// Broken stores: what the player is served, what is set aside, and what they are told.
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/StoreFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace storetest;

namespace {

// Leaves a closed store with one int and one string in it. The setters are static and act on the
// open store, so the local store object must live through both calls even though nothing reads it.
// No commit is called: closing the store is what writes the values to the file.
void seed(const fs::path& f, int cash = 5) {
    PrefStore store(f);
    PrefStore::SetInt(Keys::TotalCash, cash);
    PrefStore::SetString(Keys::Name, "Ana");
}

// Runs SQL on the file past PrefStore, for states its setters do not produce. The connection
// closes on return, before a store opens the file. A failed ASSERT_TRUE returns from this function
// only; the caller goes on.
void raw(const fs::path& f, const char* sql) {
    RawDb db(f);
    ASSERT_TRUE(db.exec(sql)) << sql;
}

// What becomes of the broken file. Moved: the whole file goes aside and an empty store takes its
// place. Copied: the store is repaired in place and the file as it was before the repair is kept
// beside it. None: the store is used as it stands.
enum class Aside { None, Moved, Copied };

// One row of the table below: make builds the file at a path where nothing exists yet, and the
// fields after it say what opening that file must give. An empty told means the store must say
// nothing.
struct Broken {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::map<std::string, int> served;  // ints the reopened store holds
    std::vector<std::string> absent;    // keys it does not hold
    Aside aside;
    std::vector<std::string> told;      // parts of the message
};

std::vector<Broken> brokenStores() {
    const std::vector<std::string> fresh = {"damaged", "moved aside", "starting with fresh progress"};
    // The rows go from files that cannot be read as a prefs table (Moved), through tables with
    // single unreadable rows (Copied), to one that is sound (None).
    return {
        {"garbage bytes", [](const fs::path& f) { writeBytes(f, "not a database at all, just some text\n"); }, {},
         {Keys::TotalCash}, Aside::Moved, fresh},
        {"database header then garbage",
         [](const fs::path& f) { writeBytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a')); },
         {}, {Keys::TotalCash}, Aside::Moved, fresh},
        {"a database of something else",
         [](const fs::path& f) { raw(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)"); },
         {}, {}, Aside::Moved, {"something else", "moved aside"}},
        {"a prefs table of another layout",
         [](const fs::path& f) { raw(f, "CREATE TABLE prefs(k TEXT, v BLOB); INSERT INTO prefs VALUES('TotalCash', x'00')"); },
         {}, {Keys::TotalCash}, Aside::Moved, {"another layout", "moved aside"}},
        {"the key column missing",
         [](const fs::path& f) {
             // Only the name of the first column differs from the layout the store reads, so the
             // right number and types of columns are not enough to accept a table.
             raw(f, "CREATE TABLE prefs(name TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, fvalue REAL, svalue TEXT);"
                    "INSERT INTO prefs VALUES('TotalCash', 0, 5, NULL, NULL)");
         },
         {}, {Keys::TotalCash}, Aside::Moved, {"another layout"}},
        {"the key column retyped",
         [](const fs::path& f) {
             // Here the column names all match and only the type of key differs, so names alone
             // are not enough either.
             raw(f, "CREATE TABLE prefs(key INTEGER PRIMARY KEY, type INTEGER, ivalue INTEGER, fvalue REAL, svalue TEXT);"
                    "INSERT INTO prefs VALUES(1, 0, 5, NULL, NULL)");
         },
         {}, {}, Aside::Moved, {"another layout"}},
        {"a truncated store",
         [](const fs::path& f) {
             {
                 PrefStore store(f);
                 // 400 values of 100 bytes are about 40,000 bytes of text, so the file spans many
                 // pages and halving it cuts some of them off.
                 for (int i = 0; i < 400; ++i)
                     PrefStore::SetString(indexedKey("k", i), std::string(100, static_cast<char>('a' + i % 26)));
             }
             // Closing must have folded the log into the file. A log left here could still hold
             // the pages that the cut is meant to lose.
             ASSERT_FALSE(fs::exists(plus(f, "-wal")));
             // The first page survives with the header and the table definition; what is missing
             // are later pages. The row expects k1 to be absent whether or not its own page
             // survived: a file damaged as a whole is not served in part.
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         {}, {"k1"}, Aside::Moved, fresh},
        {"a value of no known type",
         [](const fs::path& f) {
             seed(f);
             raw(f, "PRAGMA ignore_check_constraints=ON; INSERT INTO prefs VALUES('odd', 9, 1, NULL, NULL)");
         },
         {{Keys::TotalCash, 5}}, {"odd"}, Aside::Copied, {"1 value that cannot be read", "\"odd\"", "copied to"}},
        {"an int wider than 32 bits",
         [](const fs::path& f) {
             seed(f);
             // SQLite integers hold 64 bits, so the file takes this value. Cut to 32 bits it would
             // read as 705032704; the store must drop the key instead of serving such a number.
             raw(f, "INSERT INTO prefs VALUES('wide', 0, 5000000000, NULL, NULL)");
         },
         {{Keys::TotalCash, 5}}, {"wide"}, Aside::Copied, {"\"wide\"", "dropped"}},
        {"text where an int belongs",
         [](const fs::path& f) {
             seed(f);
             // A column declared INTEGER converts text that looks like a number, but 'lots' does
             // not, so it stays text in a row whose type still says int.
             raw(f, "UPDATE prefs SET ivalue = 'lots' WHERE key = 'TotalCash'");
         },
         {}, {Keys::TotalCash}, Aside::Copied, {"\"TotalCash\""}},
        {"a string type holding bytes, and a key that is bytes",
         [](const fs::path& f) {
             seed(f);
             // Column types do not convert blobs, so both stay bytes. That makes two unreadable
             // rows beside the sound TotalCash, and the one whose key is bytes has no name to show
             // in the message.
             raw(f, "UPDATE prefs SET svalue = x'4142' WHERE key = 'Name';"
                    "INSERT INTO prefs VALUES(x'6b6579', 0, 1, NULL, NULL)");
         },
         {{Keys::TotalCash, 5}}, {Keys::Name}, Aside::Copied, {"2 values", "\"Name\"", "(bytes key)"}},
        {"hundreds of rows and one unreadable",
         [](const fs::path& f) {
             {
                 PrefStore store(f);
                 for (int i = 0; i < 300; ++i) PrefStore::SetInt(indexedKey("Levels", i), i);
             }
             // Only the type changes; the number in ivalue is still good. Of 300 rows 299 remain.
             // The served keys lie on both sides of the bad one in key order, so a read that stops
             // at Levels150 would be noticed.
             raw(f, "PRAGMA ignore_check_constraints=ON; UPDATE prefs SET type = 7 WHERE key = 'Levels150'");
         },
         {{"Levels0", 0}, {"Levels149", 149}, {"Levels299", 299}}, {"Levels150"}, Aside::Copied,
         {"other 299 values kept"}},
        {"an extra column of a later version",
         [](const fs::path& f) {
             seed(f);
             raw(f, "ALTER TABLE prefs ADD COLUMN synced INTEGER DEFAULT 0; UPDATE prefs SET synced = 1");
         },
         {{Keys::TotalCash, 5}}, {}, Aside::None, {}},
    };
}

}  // namespace

// Each row is opened twice. The first opening must recover, report and accept a new value; the
// second must find an ordinary store, which shows that the recovery reached the file and is not
// repeated at each start.
TEST(PrefStoreDamaged, EachBrokenStoreServesWhatItCanSetsTheRestAsideAndSaysSo) {
    for (const Broken& b : brokenStores()) {
        SCOPED_TRACE(b.what);
        // A new folder for each row, so that the files counted as set aside are this row's own.
        TempDir dir;
        const fs::path file = dir.path() / "progress.db";
        b.make(file);
        // Rows built through PrefStore leave a copy behind when the store closes. With it the
        // truncated store would be restored, and the message about fresh progress would not come.
        // Removing a path that does not exist is no error, which suits the other rows.
        fs::remove(PrefStore::backupFileFor(file));  // the last good copy has its own tests
        ASSERT_TRUE(fs::exists(file));
        // Read before the store opens, since opening may move or repair the file.
        const std::string original = readBytes(file);
        {
            PrefStore store(file);
            const std::string& msg = store.lastMessage();
            if (b.told.empty()) EXPECT_EQ(msg, "");
            else EXPECT_NE(msg.find("\"" + file.string() + "\""), std::string::npos) << msg;
            for (const std::string& part : b.told) EXPECT_NE(msg.find(part), std::string::npos) << part << " in: " << msg;
            const auto aside = setAside(dir.path());
            // An ASSERT, because aside[0] is read next. A failure here ends the whole test, so
            // later rows do not run.
            ASSERT_EQ(aside.size(), b.aside == Aside::None ? 0u : 1u);
            if (b.aside != Aside::None) {
                EXPECT_NE(msg.find(aside[0].string()), std::string::npos) << msg;
                // For Copied this also fixes the order: the copy has to be taken before the repair
                // changes the file.
                EXPECT_EQ(readBytes(aside[0]), original);
            }
            EXPECT_TRUE(store.persistent());
            EXPECT_FALSE(store.readOnly());
            // The fallback is -1 because Levels0 is stored as 0: with a fallback of 0 a lost key
            // would look served.
            for (const auto& [key, v] : b.served) EXPECT_EQ(PrefStore::GetInt(key, -1), v) << key;
            for (const std::string& key : b.absent) EXPECT_FALSE(PrefStore::HasKey(key)) << key;
            // Dropped keys are reported only for a repair in place; a file moved away whole lists
            // none.
            EXPECT_EQ(store.droppedKeys().size() > 0, b.aside == Aside::Copied);
            PrefStore::SetInt(Keys::LevelUnlocked, 77);
        }
        // The player goes on: a clean reopen with what was served and what was written.
        PrefStore store(file);
        EXPECT_EQ(store.lastMessage(), "");
        EXPECT_EQ(PrefStore::GetInt(Keys::LevelUnlocked), 77);
        for (const auto& [key, v] : b.served) EXPECT_EQ(PrefStore::GetInt(key, -1), v) << key;
        EXPECT_EQ(setAside(dir.path()).size(), b.aside == Aside::None ? 0u : 1u);
    }
}

// One existing row is changed and one new row added. Replacing the old row whole would put synced
// back to its default 0, so an existing row has to be updated column by column.
TEST(PrefStoreDamaged, ExtraColumnsKeepTheirValuesWhenARowIsRewritten) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    seed(file);
    raw(file, "ALTER TABLE prefs ADD COLUMN synced INTEGER DEFAULT 0; UPDATE prefs SET synced = 1");
    {
        PrefStore store(file);
        PrefStore::SetInt(Keys::TotalCash, 6);
        PrefStore::SetInt(Keys::Earning, 3);
        ASSERT_TRUE(store.commit());
    }
    RawDb db(file);
    EXPECT_EQ(db.scalar("SELECT synced FROM prefs WHERE key = 'TotalCash'"), 1);
    EXPECT_EQ(db.scalar("SELECT ivalue FROM prefs WHERE key = 'TotalCash'"), 6);
    EXPECT_EQ(db.scalar("SELECT synced FROM prefs WHERE key = 'Earning'"), 0);
}

// Nothing waits between the two openings, so a name for the set-aside file made from the time in
// seconds alone could occur twice and the second file would overwrite the first.
TEST(PrefStoreDamaged, SecondDamageInTheSameSecondKeepsBothFiles) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    writeBytes(file, "first bad file");
    { PrefStore store(file); }
    writeBytes(file, "second bad file");
    // Closing the first store left a copy of its own; without this the second opening would
    // restore it.
    fs::remove(PrefStore::backupFileFor(file));
    { PrefStore store(file); }
    std::vector<std::string> kept;
    for (const fs::path& p : setAside(dir.path())) kept.push_back(readBytes(p));
    // The order in which a folder lists its files is not fixed.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad file", "second bad file"}));
}

// SQLite cannot open a folder as a database. It is moved with its contents, which frees the path
// for a regular file.
TEST(PrefStoreDamaged, PathThatIsNoFileIsMovedAside) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    fs::create_directories(file);
    writeBytes(file / "inside.txt", "keep me");
    PrefStore store(file);
    EXPECT_NE(store.lastMessage().find("\"" + file.string() + "\""), std::string::npos) << store.lastMessage();
    EXPECT_NE(store.lastMessage().find("could not be opened"), std::string::npos) << store.lastMessage();
    EXPECT_NE(store.lastMessage().find("moved aside"), std::string::npos) << store.lastMessage();
    const auto aside = setAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0] / "inside.txt"), "keep me");
    EXPECT_TRUE(store.persistent());
    PrefStore::SetInt(Keys::firstStart, 1);
    EXPECT_TRUE(store.commit());
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(PrefStoreDamaged, DamagedStoreWithALiveLogIsSetAsideAsItWas) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    {
        RawDb db(file);
        ASSERT_TRUE(db.exec("PRAGMA journal_mode=WAL"));
        // Without this, closing the last connection would fold the log into the file and delete
        // it.
        db.keepLogAtClose();
        // With automatic folding off, the table exists in the log only; the file by itself is an
        // empty database.
        ASSERT_TRUE(db.exec("PRAGMA wal_autocheckpoint=0; CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('a')"));
    }
    ASSERT_TRUE(fs::exists(plus(file, "-wal")));
    const std::string db = readBytes(file);
    const std::string log = readBytes(plus(file, "-wal"));
    ASSERT_FALSE(log.empty());
    PrefStore store(file);
    EXPECT_NE(store.lastMessage().find("moved aside"), std::string::npos) << store.lastMessage();
    const auto aside = setAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), db);
    // SQLite finds a log by the name of its database, so the log has to take the new name along
    // with the file.
    EXPECT_EQ(readBytes(plus(aside[0], "-wal")), log);
    // Opened only after the bytes are compared, since opening the database can change or remove
    // its log.
    RawDb kept(aside[0]);
    EXPECT_EQ(kept.scalar("SELECT COUNT(*) FROM scores"), 1);
}

// A regular file in place of the parent folder stops even root, which permissions would not. The
// blocker is left alone, unlike something that stands at the store's own path.
TEST(PrefStoreDamaged, FolderThatCannotBeMadeGivesAMessageAndAStoreInMemory) {
    TempDir dir;
    writeBytes(dir.path() / "blocker", "a file where a folder should be");
    const fs::path file = dir.path() / "blocker" / "progress.db";
    PrefStore store(file);
    EXPECT_NE(store.lastMessage().find((dir.path() / "blocker").string()), std::string::npos) << store.lastMessage();
    EXPECT_FALSE(store.persistent());
    PrefStore::SetString(Keys::PlayerName, "Kim");
    EXPECT_EQ(PrefStore::GetString(Keys::PlayerName), "Kim");
    // True although nothing reaches a disk: in memory there is nothing left to retry. Whether
    // values outlive the session is told by persistent().
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(readBytes(dir.path() / "blocker"), "a file where a folder should be");
}
