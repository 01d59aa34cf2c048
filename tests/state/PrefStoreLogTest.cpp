// The frame log: frames of many changes as one row, read back over the rows and folded
// into them; and files written before the log existed.
#include "state/IndexedKey.h"
#include "state/PrefStore.h"
#include "state/StoreFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace storetest;

namespace {

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The file as a killed process leaves it: the file and its write-ahead log, copied
// while the store still has them open.
fs::path killedCopy(const fs::path& dir, const fs::path& file) {
    const fs::path killed = dir / "killed";
    fs::create_directory(killed);
    fs::copy_file(file, killed / "progress.db");
    fs::copy_file(plus(file, "-wal"), killed / "progress.db-wal");
    return killed / "progress.db";
}

void raw(const fs::path& f, const std::string& sql) {
    RawDb db(f);
    ASSERT_TRUE(db.exec(sql)) << sql;
}

// The table as files were written before the frame log.
constexpr const char* kOldTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), "
    "ivalue INTEGER, fvalue REAL, svalue TEXT);";

constexpr const char* kLog = "CREATE TABLE prefs_log(seq INTEGER PRIMARY KEY, changes BLOB NOT NULL);";

// Log rows written by hand, byte for byte as the file format has them: type, bytes shared
// with the key before, the rest of the key, the value.
// TotalCash = 7 (int, zigzag 14), Gone deleted.
constexpr const char* kFrame1 = "x'00" "00" "09" "546f74616c43617368" "0e" "03" "00" "04" "476f6e65'";
// Name = "Bo" (string), NameColor = -1 (int, zigzag 1, sharing "Name"), Volume = 0.5
// (float bits 0x3f000000).
constexpr const char* kFrame2 =
    "x'02" "00" "04" "4e616d65" "02" "426f" "00" "04" "05" "436f6c6f72" "01" "01" "00" "06" "566f6c756d65" "0000003f'";

void seedWithLog(const fs::path& f, const std::string& frame2) {
    raw(f, std::string(kOldTable) + kLog +
               "INSERT INTO prefs VALUES('TotalCash', 0, 5, NULL, NULL), ('Gone', 0, 1, NULL, NULL), "
               "('Name', 2, NULL, NULL, 'Ana'), ('Other', 0, 42, NULL, NULL);"
               "INSERT INTO prefs_log(seq, changes) VALUES(1, " + kFrame1 + "), (2, " + frame2 + ");");
}

}  // namespace

TEST(PrefStoreOldFile, FileWithoutTheLogOpensWithEveryValueAndKeepsThemThroughLoggedFrames) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    std::string sql = std::string("PRAGMA journal_mode=WAL;") + kOldTable + "BEGIN;";
    for (int i = 0; i < 150; ++i)
        sql += "INSERT INTO prefs VALUES('" + indexedKey("k", i) + "', 0, " + std::to_string(-i) + ", NULL, NULL);";
    sql += "INSERT INTO prefs VALUES('f', 1, NULL, 2.5, NULL), ('nan', 1, NULL, NULL, NULL), "
           "('s', 2, NULL, NULL, 'it''s'), ('empty', 2, NULL, NULL, ''); COMMIT;";
    raw(file, sql);
    {
        PrefStore store(file);
        EXPECT_EQ(store.lastMessage(), "");
        for (int i = 0; i < 150; ++i) EXPECT_EQ(PrefStore::GetInt(indexedKey("k", i), 1), -i) << i;
        EXPECT_EQ(PrefStore::GetFloat("f"), 2.5f);
        EXPECT_TRUE(std::isnan(PrefStore::GetFloat("nan", 1.0f)));
        EXPECT_EQ(PrefStore::GetString("s"), "it's");
        EXPECT_TRUE(PrefStore::HasKey("empty"));
        EXPECT_EQ(store.values().size(), 154u);
        // A frame of many changes goes to the log the old file now has.
        for (int i = 0; i < 100; ++i) PrefStore::SetInt(indexedKey("k", i), i);
        PrefStore::DeleteKey("s");
        ASSERT_TRUE(store.commit());
        RawDb look(file);
        EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs_log"), 1);
        EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs"), 154);
    }
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    for (int i = 0; i < 150; ++i) EXPECT_EQ(PrefStore::GetInt(indexedKey("k", i), 1), i < 100 ? i : -i) << i;
    EXPECT_FALSE(PrefStore::HasKey("s"));
    EXPECT_EQ(PrefStore::GetFloat("f"), 2.5f);
    RawDb look(file);
    EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs_log"), 0);
    EXPECT_EQ(look.scalar("SELECT ivalue FROM prefs WHERE key = 'k42'"), 42);
}

// Salvage and the last good copy work on files of the old layout too.
TEST(PrefStoreOldFile, UnreadableRowIsDroppedAndADamagedFileIsReplacedByAnOldLayoutCopy) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    raw(file, std::string(kOldTable) +
                  "PRAGMA ignore_check_constraints=ON; INSERT INTO prefs VALUES('TotalCash', 0, 9, NULL, NULL), "
                  "('odd', 7, 1, NULL, NULL);");
    {
        PrefStore store(file);
        EXPECT_TRUE(contains(store.lastMessage(), "\"odd\"")) << store.lastMessage();
        EXPECT_EQ(PrefStore::GetInt("TotalCash"), 9);
        EXPECT_FALSE(PrefStore::HasKey("odd"));
        EXPECT_EQ(setAside(dir.path()).size(), 1u);
    }
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
    const fs::path copy = PrefStore::backupFileFor(file);
    raw(copy, std::string(kOldTable) + "INSERT INTO prefs VALUES('TotalCash', 0, 11, NULL, NULL);");
    writeBytes(file, "scribbled over");
    PrefStore store(file);
    EXPECT_TRUE(contains(store.lastMessage(), "was restored")) << store.lastMessage();
    EXPECT_EQ(PrefStore::GetInt("TotalCash"), 11);
}

TEST(PrefStoreLog, RowsWrittenByHandApplyInOrderOverTheTableAndAreFoldedAtOpen) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    seedWithLog(file, kFrame2);
    {
        PrefStore store(file);
        EXPECT_EQ(store.lastMessage(), "");
        EXPECT_EQ(PrefStore::GetInt("TotalCash"), 7);
        EXPECT_FALSE(PrefStore::HasKey("Gone"));
        EXPECT_EQ(PrefStore::GetString("Name"), "Bo");
        EXPECT_EQ(PrefStore::GetFloat("Volume"), 0.5f);
        EXPECT_EQ(PrefStore::GetInt("NameColor"), -1);
        EXPECT_EQ(PrefStore::GetInt("Other"), 42);
        RawDb look(file);
        EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs_log"), 0);
        EXPECT_EQ(look.scalar("SELECT ivalue FROM prefs WHERE key = 'TotalCash'"), 7);
        EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs WHERE key = 'Gone'"), 0);
        EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs WHERE key = 'Volume' AND fvalue = 0.5"), 1);
    }
    EXPECT_TRUE(setAside(dir.path()).empty());
}

// A log row that cannot be read is dropped whole: no part of its frame is served.
TEST(PrefStoreLog, UnreadableLogRowIsDroppedWholeNamedAndTheFileCopiedAside) {
    struct Case {
        const char* what;
        std::string frame2;
    };
    const std::vector<Case> cases = {
        {"cut short after a sound change", "x'0200044e616d6502426f010006566f6c756d650000'"},
        {"a length past its end", "x'0200044e616d6509426f'"},
        {"an unknown type", "x'0200044e616d6502426f090006566f6c756d650000003f'"},
        {"more bytes shared than the key before has", "x'0200044e616d6502426f000805436f6c6f7201'"},
        {"an int longer than 32 bits", "x'0200044e616d6502426f000405436f6c6f72ffffffff7f'"},
        {"text, not bytes", "'Name'"},
        {"no changes column value", "x''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.path() / "progress.db";
        seedWithLog(file, c.frame2);
        const bool emptyIsFine = c.frame2 == "x''";
        {
            PrefStore store(file);
            EXPECT_EQ(PrefStore::GetInt("TotalCash"), 7);  // the readable row before it
            EXPECT_EQ(PrefStore::GetInt("Other"), 42);
            if (emptyIsFine) {
                // A frame with no changes is a sound, empty row.
                EXPECT_EQ(store.lastMessage(), "");
                EXPECT_EQ(PrefStore::GetString("Name"), "Ana");
                continue;
            }
            EXPECT_EQ(PrefStore::GetString("Name"), "Ana");
            EXPECT_FALSE(PrefStore::HasKey("Volume"));
            EXPECT_FALSE(PrefStore::HasKey("NameColor"));
            EXPECT_TRUE(contains(store.lastMessage(), "log row 2")) << store.lastMessage();
            EXPECT_TRUE(contains(store.lastMessage(), " held 1 frame of changes that cannot be read")) << store.lastMessage();
            EXPECT_EQ(setAside(dir.path()).size(), 1u);
            RawDb look(file);
            EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs_log"), 0);
        }
        PrefStore again(file);
        EXPECT_EQ(again.lastMessage(), "");
        EXPECT_EQ(PrefStore::GetInt("TotalCash"), 7);
    }
}

TEST(PrefStoreLog, LogTableOfAnotherLayoutIsADamagedFile) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    raw(file, std::string(kOldTable) + "CREATE TABLE prefs_log(a TEXT, b TEXT); INSERT INTO prefs VALUES('TotalCash', 0, 5, NULL, NULL);");
    PrefStore store(file);
    EXPECT_TRUE(contains(store.lastMessage(), "log table has another layout")) << store.lastMessage();
    EXPECT_TRUE(contains(store.lastMessage(), "moved aside")) << store.lastMessage();
    EXPECT_EQ(setAside(dir.path()).size(), 1u);
}

// Small frames write their rows; a frame of many changes is one log row until the scene
// changes. A key in the log written alone later goes to the log too, so the older log row
// never hides it.
TEST(PrefStoreLog, FramesOfManyChangesWaitInTheLogAndALaterSingleChangeIsNotHiddenByIt) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    PrefStore store(file);
    RawDb look(file);
    PrefStore::SetInt("TotalCash", 1);
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(look.scalar("SELECT ivalue FROM prefs WHERE key = 'TotalCash'"), 1);
    EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs_log"), 0);

    for (int i = 0; i < 100; ++i) PrefStore::SetInt(indexedKey("k", i), i);
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs WHERE key LIKE 'k%'"), 0);
    EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs_log"), 1);
    PrefStore::SetInt("k5", 500);
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs_log"), 2);

    const fs::path killed = killedCopy(dir.path(), file);
    {
        PrefStore after(killed);
        EXPECT_EQ(after.lastMessage(), "");
        EXPECT_EQ(PrefStore::GetInt("k5"), 500);
        EXPECT_EQ(PrefStore::GetInt("k99"), 99);
        EXPECT_EQ(PrefStore::GetInt("TotalCash"), 1);
    }

    const std::uint64_t commits = store.commitCount();
    ASSERT_TRUE(store.backup());  // the scene change
    EXPECT_EQ(store.commitCount(), commits + 1);
    EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs_log"), 0);
    EXPECT_EQ(look.scalar("SELECT ivalue FROM prefs WHERE key = 'k5'"), 500);
    EXPECT_EQ(look.scalar("SELECT count(*) FROM prefs WHERE key LIKE 'k%'"), 100);
    RawDb copy(store.backupFile());
    EXPECT_EQ(copy.scalar("SELECT ivalue FROM prefs WHERE key = 'k99'"), 99);
}

// Without a scene change the log is folded in once it has grown, so it stays short.
TEST(PrefStoreLog, LongPlayWithoutASceneChangeKeepsTheLogShort) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    {
        PrefStore store(file);
        RawDb look(file);
        long long most = 0;
        for (int frame = 1; frame <= 1500; ++frame) {
            for (int i = 0; i < 100; ++i) PrefStore::SetInt(indexedKey("k", i), frame);
            PrefStore::SetString("Name", std::string(static_cast<std::size_t>(frame % 50), 'n'));
            ASSERT_TRUE(store.commit());
            if (frame % 50 == 0) most = std::max(most, look.scalar("SELECT count(*) FROM prefs_log").value_or(-1));
        }
        EXPECT_GT(most, 0);
        EXPECT_LT(most, 1000);  // 1,500 frames of about 600 bytes each
        // Folded more than once: rows hold a frame past the first fold.
        EXPECT_GT(look.scalar("SELECT ivalue FROM prefs WHERE key = 'k0'").value_or(0), most);
    }
    PrefStore store(file);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(PrefStore::GetInt(indexedKey("k", i)), 1500);
    EXPECT_EQ(PrefStore::GetString("Name"), "");
}

// While another program holds the lock the log cannot be folded; the copy made then holds
// the log and serves the same values when it replaces a damaged store.
TEST(PrefStoreLog, CopyMadeWhileTheLogCannotBeFoldedRestoresEveryValue) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    {
        PrefStore store(file);
        for (int i = 0; i < 20; ++i) PrefStore::SetInt(indexedKey("k", i), i + 1);
        PrefStore::DeleteKey("k3");
        ASSERT_TRUE(store.commit());
        RawDb other(file);
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        EXPECT_TRUE(store.backup());
        RawDb copy(store.backupFile());
        EXPECT_EQ(copy.scalar("SELECT count(*) FROM prefs_log"), 1);
        fs::copy_file(store.backupFile(), dir.path() / "kept.db");  // quit makes a fresh one
        ASSERT_TRUE(other.exec("ROLLBACK"));
    }
    const fs::path copy = PrefStore::backupFileFor(file);
    const fs::path kept = dir.path() / "kept.db";
    for (const char* side : {"", "-wal", "-shm"}) fs::remove(plus(file, side));
    fs::rename(kept, copy);
    writeBytes(file, "scribbled over");
    PrefStore store(file);
    EXPECT_TRUE(contains(store.lastMessage(), "was restored")) << store.lastMessage();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(PrefStore::GetInt(indexedKey("k", i), -1), i == 3 ? -1 : i + 1) << i;
}

// A file another program holds locked is read with its log; once the lock goes, its log is
// folded into its rows with the file's own values and this session's changes go on top.
TEST(PrefStoreLog, LockedFileIsReadWithItsLogAndFoldedOnceItCanBeWritten) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    seedWithLog(file, kFrame2);
    RawDb other(file);
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    {
        PrefStore store(file);
        ASSERT_TRUE(store.readOnly()) << store.lastMessage();
        EXPECT_EQ(PrefStore::GetInt("TotalCash"), 7);
        EXPECT_EQ(PrefStore::GetString("Name"), "Bo");
        EXPECT_FALSE(PrefStore::HasKey("Gone"));
        PrefStore::SetInt("Other", 43);
        EXPECT_FALSE(store.commit());
        ASSERT_TRUE(other.exec("ROLLBACK"));
        bool written = false;
        for (int frame = 0; frame < 100 && !written; ++frame) written = store.commit();
        ASSERT_TRUE(written) << store.lastMessage();
        EXPECT_EQ(other.scalar("SELECT count(*) FROM prefs_log"), 0);
        EXPECT_EQ(other.scalar("SELECT ivalue FROM prefs WHERE key = 'TotalCash'"), 7);
        EXPECT_EQ(other.scalar("SELECT ivalue FROM prefs WHERE key = 'Other'"), 43);
    }
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    EXPECT_EQ(PrefStore::GetInt("TotalCash"), 7);
    EXPECT_EQ(PrefStore::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(PrefStore::GetInt("Other"), 43);
    EXPECT_FALSE(PrefStore::HasKey("Gone"));
}

// Values at the edges of their encoding come back as they went in, read from the log itself.
TEST(PrefStoreLog, EdgeValuesRoundTripThroughALogRow) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    const std::string longText(300, 'x');  // a length of two bytes
    PrefStore store(file);
    PrefStore::SetInt("i", 0);
    PrefStore::SetInt("int_max", 2147483647);
    PrefStore::SetInt("int_min", -2147483647 - 1);
    PrefStore::SetInt("in", -64);
    PrefStore::SetFloat("neg_zero", -0.0f);
    PrefStore::SetFloat("f", 1e-38f);
    PrefStore::SetString("", "empty key");
    PrefStore::SetString("long", longText);
    PrefStore::SetString("empty", "");
    PrefStore::SetString("ünï", "ünïcode");
    ASSERT_TRUE(store.commit());
    RawDb look(file);
    ASSERT_EQ(look.scalar("SELECT count(*) FROM prefs_log"), 1);
    const fs::path killed = killedCopy(dir.path(), file);
    PrefStore after(killed);
    EXPECT_EQ(after.lastMessage(), "");
    EXPECT_EQ(PrefStore::GetInt("i", 5), 0);
    EXPECT_EQ(PrefStore::GetInt("int_max"), 2147483647);
    EXPECT_EQ(PrefStore::GetInt("int_min"), -2147483647 - 1);
    EXPECT_EQ(PrefStore::GetInt("in"), -64);
    EXPECT_TRUE(std::signbit(PrefStore::GetFloat("neg_zero", 1.0f)));
    EXPECT_EQ(PrefStore::GetFloat("f"), 1e-38f);
    EXPECT_EQ(PrefStore::GetString(""), "empty key");
    EXPECT_EQ(PrefStore::GetString("long"), longText);
    EXPECT_TRUE(PrefStore::HasKey("empty"));
    EXPECT_EQ(PrefStore::GetString("ünï"), "ünïcode");
    EXPECT_EQ(after.values().size(), 10u);
}
