/*
 * Checks the key-value store for saved progress: typed reads and writes, key building, the SQLite
 * file behind it, commits, and which store is current. Constructing a store makes it the current
 * one, and the static Get, Set, HasKey and DeleteKey calls act on that one, while commit, dirty
 * and commitCount are asked of the object itself. Writes show in reads at once but reach the file
 * at commit or when the store is destroyed, so the file tests end a block to close one store
 * before they open the next on the same path. RawDb is a second SQLite connection that counts
 * rows, watches for outside commits or holds the write lock.
 */
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/StoreFixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using namespace storetest;

// ---- reads, writes, types ----------------------------------------------------

TEST(PrefStoreValues, AbsentKeyGivesEveryReadsDefault) {
    // The handle has to stay alive for the whole test: the static reads below find the store
    // through the current pointer, not through this variable.
    auto store = PrefStore::inMemory();
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash, 7), 7);
    EXPECT_EQ(PrefStore::GetFloat(Keys::SoundVolume), 0.0f);
    EXPECT_EQ(PrefStore::GetFloat(Keys::MusicVolume, 0.75f), 0.75f);
    EXPECT_EQ(PrefStore::GetString(Keys::Name), "");
    EXPECT_FALSE(PrefStore::HasKey(Keys::TotalCash));
    EXPECT_FALSE(store->dirty());
}

TEST(PrefStoreValues, EachTypeReadsBackAndOtherTypesGiveTheDefault) {
    auto store = PrefStore::inMemory();
    PrefStore::SetInt("i", -42);
    PrefStore::SetFloat("f", 0.1f);
    PrefStore::SetString("s", "x");

    // One row per stored key, read through all three getters; the second int and float columns
    // hold the result when a fallback is passed.
    struct Case {
        const char* key;
        int asInt, asIntOr7;
        float asFloat, asFloatOr2;
        std::string asString;
    };
    // A read of the wrong type is not converted. For "f" a plain GetInt gives 0, which a truncated
    // 0.1 would give as well; the 7 from the read with a fallback shows that it really is the
    // default.
    const Case cases[] = {
        {"i", -42, -42, 0.0f, 2.0f, ""},
        {"f", 0, 7, 0.1f, 0.1f, ""},
        {"s", 0, 7, 0.0f, 2.0f, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(PrefStore::HasKey(c.key));
        EXPECT_EQ(PrefStore::GetInt(c.key), c.asInt);
        EXPECT_EQ(PrefStore::GetInt(c.key, 7), c.asIntOr7);
        EXPECT_EQ(PrefStore::GetFloat(c.key), c.asFloat);
        EXPECT_EQ(PrefStore::GetFloat(c.key, 2.0f), c.asFloatOr2);
        EXPECT_EQ(PrefStore::GetString(c.key), c.asString);
    }
}

TEST(PrefStoreValues, WriteIsSeenByTheNextReadBeforeAnyCommit) {
    auto store = PrefStore::inMemory();
    PrefStore::SetInt(Keys::TotalCash, 500);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
    // Reads the pending 500 and writes 500 - 750 = -250, so a read-modify-write works between
    // commits and ints are not clamped at zero.
    PrefStore::SetInt(Keys::TotalCash, PrefStore::GetInt(Keys::TotalCash) - 750);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), -250);
    // A key holds one type: the last write decides it.
    PrefStore::SetString(Keys::TotalCash, "rich");
    // Neither -250 nor a converted "rich" may come back: the string replaced the int, so GetInt
    // falls through to its fallback.
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash, 3), 3);
    EXPECT_EQ(PrefStore::GetString(Keys::TotalCash), "rich");
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->commitCount(), 0u);
}

TEST(PrefStoreValues, DeleteKeyRemovesItAndDeletingAnAbsentKeyChangesNothing) {
    auto store = PrefStore::inMemory();
    // Deleting a key that is not there must not mark the store dirty, or it would cause a commit
    // with nothing to write.
    PrefStore::DeleteKey(Keys::LevelCash);
    EXPECT_FALSE(store->dirty());

    PrefStore::SetInt(Keys::LevelCash, 75);
    // Committing here leaves the store clean, so the dirty flag checked at the end can only come
    // from the deletion.
    ASSERT_TRUE(store->commit());
    EXPECT_TRUE(PrefStore::HasKey(Keys::LevelCash));
    PrefStore::DeleteKey(Keys::LevelCash);
    EXPECT_FALSE(PrefStore::HasKey(Keys::LevelCash));
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelCash), 0);
    EXPECT_TRUE(store->dirty());
}

// ---- indexed keys ---------------------------------------------------------------

TEST(PrefStoreIndexedKey, PrefixFollowedByPlainDecimalDigits) {
    struct Case {
        std::string_view prefix;
        int n;
        std::string_view key;
    };
    // There is no separator and no padding. A prefix may itself end in a digit, so Levels4 with 14
    // runs together as "Levels414". The INT_MIN row matters because its magnitude does not fit in
    // an int, so negating it before writing the digits would overflow.
    const Case cases[] = {
        {Keys::Prefix::Vehicle, 3, "Vehicle3"},
        {Keys::Prefix::Vehicle, 0, "Vehicle0"},
        {Keys::Prefix::Levels, 3, "Levels3"},
        {Keys::Prefix::LevelsT, 9, "LevelsT9"},
        {Keys::Prefix::LevelsTt, 10, "LevelsTt10"},
        {Keys::Prefix::Levels4, 14, "Levels414"},
        {"Vehicle", INT_MAX, "Vehicle2147483647"},
        {"Vehicle", -1, "Vehicle-1"},
        {"Vehicle", INT_MIN, "Vehicle-2147483648"},
        {"", 5, "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(indexedKey(c.prefix, c.n), c.key) << c.prefix << " " << c.n;
}

// ---- the file -------------------------------------------------------------------

TEST(PrefStoreFile, ValuesAndDeletionsPersistAcrossReopen) {
    TempDir dir;
    // Neither folder in between exists yet; opening the store has to create them for persistent()
    // to hold.
    const fs::path file = dir.path() / "nested" / "deeper" / "progress.db";
    const char typed[] = "Zo\xc3\xab \"the\" driver\0x";  // UTF-8, quotes, a NUL
    // The explicit length keeps the NUL inside the text: sizeof is 20 with the terminator, so the
    // name has 19 bytes. Built from the pointer alone it would stop after 17, at the NUL.
    const std::string name(typed, sizeof typed - 1);
    {
        PrefStore store(file);
        EXPECT_EQ(store.lastMessage(), "");
        EXPECT_TRUE(store.persistent());
        PrefStore::SetInt(Keys::LevelCash, 25);
        // Puts the LevelCash row in the file first, so that the deletion after it has a stored row
        // to remove and is itself left for the destructor to save.
        ASSERT_TRUE(store.commit());
        PrefStore::DeleteKey(Keys::LevelCash);
        PrefStore::SetInt(Keys::TotalCash, INT_MAX);
        PrefStore::SetInt(Keys::Earning, INT_MIN);
        PrefStore::SetFloat(Keys::SoundVolume, 0.1f);
        // The smallest positive float, the largest one and an infinity would show any rounding or
        // clamping on the way through the file.
        PrefStore::SetFloat(Keys::MusicVolume, std::numeric_limits<float>::denorm_min());
        PrefStore::SetFloat("big", std::numeric_limits<float>::max());
        PrefStore::SetFloat("neg", -std::numeric_limits<float>::infinity());
        PrefStore::SetString(Keys::Name, name);
        PrefStore::SetString(Keys::GameOver, "");
        PrefStore::SetInt(indexedKey(Keys::Prefix::Vehicle, 2), 1);
        // No commit: quitting commits.
    }
    ASSERT_TRUE(fs::exists(file));
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    EXPECT_FALSE(PrefStore::HasKey(Keys::LevelCash));
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), INT_MAX);
    EXPECT_EQ(PrefStore::GetInt(Keys::Earning), INT_MIN);
    EXPECT_EQ(PrefStore::GetFloat(Keys::SoundVolume), 0.1f);  // still the 32-bit value
    EXPECT_EQ(PrefStore::GetFloat(Keys::MusicVolume), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(PrefStore::GetFloat("big"), std::numeric_limits<float>::max());
    EXPECT_EQ(PrefStore::GetFloat("neg"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PrefStore::GetString(Keys::Name), name);
    // GetString gives "" both for an absent key and for a stored empty string, so only HasKey can
    // show that the empty value was kept.
    EXPECT_TRUE(PrefStore::HasKey(Keys::GameOver));
    EXPECT_EQ(PrefStore::GetInt("Vehicle2"), 1);
    // Loading and reading must not count as changes.
    EXPECT_FALSE(store.dirty());
}

TEST(PrefStoreFile, NotANumberFloatReopensWithoutDamage) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    {
        PrefStore store(file);
        // SQLite turns a NaN bound as a double into NULL, so this value is the one float that a
        // plain column round trip would lose.
        PrefStore::SetFloat(Keys::SoundVolume, std::nanf(""));
        PrefStore::SetInt(Keys::TotalCash, 10);
    }
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    // NaN is unequal to itself, hence isnan. The fallback of 1 makes the check fail if the key was
    // lost or changed type.
    EXPECT_TRUE(std::isnan(PrefStore::GetFloat(Keys::SoundVolume, 1.0f)));
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 10);
}

TEST(PrefStoreFile, PlayerTextWithSqlRoundTripsAndTheTableSurvives) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    // Each string would break out of a quoted SQL literal if it were pasted into a statement. The
    // last one aims at TotalCash, which is why that key's 500 is checked after reopening.
    const std::vector<std::string> hostile = {
        "Robert'); DROP TABLE prefs;--",
        "' OR '1'='1",
        "\"; DELETE FROM prefs; --",
        "x'); INSERT INTO prefs VALUES('TotalCash', 0, 999999, NULL, NULL);--",
    };
    {
        PrefStore store(file);
        PrefStore::SetInt(Keys::TotalCash, 500);
        ASSERT_TRUE(store.commit());
        for (std::size_t i = 0; i < hostile.size(); ++i) {
            PrefStore::SetString(indexedKey(Keys::Name, static_cast<int>(i)), hostile[i]);
            // Adding 1 keeps the first value from being 0, which an absent key would also give.
            PrefStore::SetInt(hostile[i], static_cast<int>(i) + 1);  // as a key, too
        }
        ASSERT_TRUE(store.commit());
    }
    {
        PrefStore store(file);
        EXPECT_EQ(store.lastMessage(), "");
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
        for (std::size_t i = 0; i < hostile.size(); ++i) {
            EXPECT_EQ(PrefStore::GetString(indexedKey(Keys::Name, static_cast<int>(i))), hostile[i]);
            EXPECT_EQ(PrefStore::GetInt(hostile[i]), static_cast<int>(i) + 1);
        }
    }
    RawDb raw(file);
    // One TotalCash row plus each of the four strings once as a value and once as a key makes 9. A
    // dropped table, a deleted row or an extra insert would change the count.
    EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM prefs"), static_cast<long long>(1 + 2 * hostile.size()));
}

TEST(PrefStoreFile, DefaultFileFollowsOverrideThenEnvironment) {
    // A variable that is unset differs from one that is empty, so the value is optional. It is
    // copied into a string because the pointer from getenv may not survive the setenv calls below.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* n : {"COACHWAY_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(n);
        saved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
    }
    struct Case {
        const char* overrideDir;
        const char* dataDir;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // Each row takes away the source that won before it. The override and COACHWAY_DATA_DIR are
    // used as the folder itself, while XDG_DATA_HOME and HOME get a coachway subfolder. An empty
    // override counts as none, and a relative XDG_DATA_HOME is passed over for HOME.
    const Case cases[] = {
        {"/play/here", "/env/dir", "/xdg", "/home/p", "/play/here/progress.db"},
        {"", "/env/dir", "/xdg", "/home/p", "/env/dir/progress.db"},
        {nullptr, nullptr, "/xdg", "/home/p", "/xdg/coachway/progress.db"},
        {nullptr, nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/coachway/progress.db"},
        {nullptr, nullptr, nullptr, "/home/p", "/home/p/.local/share/coachway/progress.db"},
    };
    auto set = [](const char* n, const char* v) {
        if (v) setenv(n, v, 1);
        else unsetenv(n);
    };
    for (const Case& c : cases) {
        set("COACHWAY_DATA_DIR", c.dataDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        // EXPECT, not ASSERT: an ASSERT would return from the test on failure and skip restoring
        // the environment, which the whole process shares.
        EXPECT_EQ(PrefStore::defaultFile(c.overrideDir), c.expected);
    }
    for (const Saved& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
}

// ---- commit ---------------------------------------------------------------------

TEST(PrefStoreCommit, NothingChangedMeansNoTransaction) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    PrefStore store(file);
    PrefStore::SetString(Keys::Name, "Ana");
    ASSERT_TRUE(store.commit());
    ASSERT_EQ(store.commitCount(), 1u);

    RawDb other(file);
    // On a given connection data_version changes only when some other connection commits. It
    // therefore has to be read from `other` each time, and the values compared must come from that
    // same connection.
    const auto before = other.scalar("PRAGMA data_version");
    ASSERT_TRUE(before.has_value());
    // The profile screen rewrites the name every frame; the same value is no change.
    PrefStore::SetString(Keys::Name, "Ana");
    EXPECT_FALSE(store.dirty());
    // Another connection holds the write lock: a commit that had to write would fail.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    EXPECT_TRUE(store.commit());
    ASSERT_TRUE(other.exec("ROLLBACK"));
    EXPECT_EQ(store.commitCount(), 1u);
    EXPECT_EQ(other.scalar("PRAGMA data_version"), before);

    PrefStore::SetString(Keys::Name, "Ana B");
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(store.commitCount(), 2u);
    EXPECT_FALSE(store.dirty());
    // The counterpart of the check above: a real change does move data_version, so the earlier
    // equality was not empty.
    EXPECT_NE(other.scalar("PRAGMA data_version"), before);
}

TEST(PrefStoreCommit, FailedWriteStaysPendingAndGoesWithTheNextCommit) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    {
        PrefStore store(file);
        PrefStore::SetInt(Keys::TotalCash, 100);
        ASSERT_TRUE(store.commit());

        RawDb other(file);
        // Takes the write lock without writing anything, so the store's next commit fails while
        // the file stays as it was.
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        // Set, delete and set again on one key before a single commit: the last step must win, so
        // 1200 is both read back now and written later.
        PrefStore::SetInt(Keys::TotalCash, 1100);
        PrefStore::DeleteKey(Keys::TotalCash);
        PrefStore::SetInt(Keys::TotalCash, 1200);
        PrefStore::SetInt(Keys::LevelUnlocked, 4);
        EXPECT_FALSE(store.commit());
        EXPECT_NE(store.lastMessage().find(file.string()), std::string::npos) << store.lastMessage();
        EXPECT_TRUE(store.dirty());
        // A failed commit does not roll memory back; reads go on giving the newest value.
        EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 1200);
        EXPECT_EQ(store.commitCount(), 1u);
        ASSERT_TRUE(other.exec("ROLLBACK"));

        // Nothing is set again before this retry, so what it writes are the changes kept from the
        // failed commit.
        EXPECT_TRUE(store.commit());
        EXPECT_FALSE(store.dirty());
        EXPECT_EQ(store.commitCount(), 2u);
    }
    PrefStore store(file);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 1200);
    EXPECT_EQ(PrefStore::GetInt(Keys::LevelUnlocked), 4);
}

// One commit of many changes of every kind: rows that are there (written many to a
// statement), new keys among them, other types, deletions, and a chunk of only new keys.
TEST(PrefStoreCommit, LargeFrameOfMixedChangesReopensExactly) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    {
        PrefStore store(file);
        // These rows are committed first so that the second commit meets existing rows to update
        // and delete.
        for (int i = 0; i < 200; ++i) PrefStore::SetInt(indexedKey("k", i), i);
        ASSERT_TRUE(store.commit());
        // The last digit picks the change: k13 is deleted, k15 becomes "s15", k17 becomes 17.5 and
        // k18 becomes -18. k0 is set to the 0 it already holds.
        for (int i = 0; i < 200; ++i) {
            const std::string key = indexedKey("k", i);
            if (i % 10 == 3) PrefStore::DeleteKey(key);
            else if (i % 10 == 5) PrefStore::SetString(key, "s" + std::to_string(i));
            else if (i % 10 == 7) PrefStore::SetFloat(key, static_cast<float>(i) + 0.5f);
            else PrefStore::SetInt(key, -i);
        }
        for (int i = 200; i < 300; i += 7) PrefStore::SetInt(indexedKey("k", i), i);  // new keys among the old
        // Lengths run from 0 to 69, so new0 stores an empty string.
        for (int i = 0; i < 70; ++i) PrefStore::SetString(indexedKey("new", i), std::string(static_cast<std::size_t>(i), 'n'));
        ASSERT_TRUE(store.commit());
    }
    PrefStore store(file);
    EXPECT_EQ(store.lastMessage(), "");
    // Uses the same last-digit rule as the writes. The int reads pass a fallback of 1, which no -i
    // can equal, so a missing row cannot pass as k0's 0.
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        const std::string key = indexedKey("k", i);
        if (i % 10 == 3) EXPECT_FALSE(PrefStore::HasKey(key));
        else if (i % 10 == 5) EXPECT_EQ(PrefStore::GetString(key), "s" + std::to_string(i));
        else if (i % 10 == 7) EXPECT_EQ(PrefStore::GetFloat(key), static_cast<float>(i) + 0.5f);
        else EXPECT_EQ(PrefStore::GetInt(key, 1), -i);
    }
    // The new keys were 200, 207 and so on up to 298, and 200 % 7 is 4, so that remainder picks
    // out exactly those. The keys between them must be absent and give -1.
    for (int i = 200; i < 300; ++i) EXPECT_EQ(PrefStore::GetInt(indexedKey("k", i), -1), i % 7 == 4 ? i : -1) << i;
    for (int i = 0; i < 70; ++i) EXPECT_EQ(PrefStore::GetString(indexedKey("new", i)), std::string(static_cast<std::size_t>(i), 'n'));
    RawDb raw(file);
    // 20 of the 200 old keys end in 3 and are gone, which leaves 180; the step of 7 added 15 and
    // the last loop 70, so 265 rows. Deleted keys must leave no row behind.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM prefs"), std::optional<long long>(180 + 15 + 70));
}

// ---- the current store -----------------------------------------------------------

TEST(PrefStoreCurrent, NewestLiveStoreIsCurrentAndDestructionRestoresThePrevious) {
    // The current pointer is shared by the whole process, so a store left alive by an earlier test
    // would upset every check below.
    ASSERT_EQ(PrefStore::current(), nullptr);
    auto a = PrefStore::inMemory();
    PrefStore::SetInt("who", 1);
    auto b = PrefStore::inMemory();
    EXPECT_EQ(PrefStore::current(), b.get());
    // Stores do not fall back to one another: the key set in `a` is hidden while `b` is current.
    EXPECT_FALSE(PrefStore::HasKey("who"));
    auto c = PrefStore::inMemory();
    b.reset();  // out of order: c stays current, and a comes back after c
    EXPECT_EQ(PrefStore::current(), c.get());
    c.reset();
    EXPECT_EQ(PrefStore::current(), a.get());
    // `a` kept its values while other stores were in front of it.
    EXPECT_EQ(PrefStore::GetInt("who"), 1);
    a.reset();
    EXPECT_EQ(PrefStore::current(), nullptr);
}

TEST(PrefStoreCurrent, WithoutAStoreReadsGiveDefaultsAndWritesAreDroppedWithOneWarning) {
    ASSERT_EQ(PrefStore::current(), nullptr);
    testing::internal::CaptureStderr();
    PrefStore::SetInt(Keys::TotalCash, 5);
    PrefStore::SetFloat(Keys::SoundVolume, 1.0f);
    PrefStore::SetString(Keys::Name, "x");
    PrefStore::DeleteKey(Keys::Name);
    // Ends the capture before the reads, so only output from the four dropped writes is counted.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 0);
    EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash, 4), 4);
    EXPECT_EQ(PrefStore::GetFloat(Keys::SoundVolume, 0.5f), 0.5f);
    EXPECT_EQ(PrefStore::GetString(Keys::Name), "");
    EXPECT_FALSE(PrefStore::HasKey(Keys::TotalCash));
    std::size_t lines = 0;
    for (char ch : err) lines += ch == '\n';
    // The four writes may print one line between them or none; a warning for each would give four.
    EXPECT_LE(lines, 1u) << err;

    auto store = PrefStore::inMemory();
    // Dropped writes are not queued for a store that opens later.
    EXPECT_FALSE(PrefStore::HasKey(Keys::TotalCash));
}
