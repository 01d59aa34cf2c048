// A store damaged as a whole next to a last good copy that is damaged too: every value
// either can still give is kept, the newer file's where both hold a key, and both damaged
// files stay on disk, named.
#include "state/IndexedKey.h"
#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "state/StoreFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace storetest;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<fs::path> backupsAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("progress.db.backup.damaged-")) out.push_back(e.path());
    return out;
}

struct DamagedCopy {
    const char* what;
    std::function<void(RawDb&)> damage;
    bool cashKept;  // the copy's TotalCash is still readable
    std::vector<std::string> told;
};

}  // namespace

TEST(PrefStoreSalvage, DamagedStoreWithADamagedCopyKeepsEveryValueTheCopyStillHolds) {
    const std::vector<DamagedCopy> cases = {
        {"one unreadable row",
         [](RawDb& db) { db.exec("PRAGMA ignore_check_constraints=ON; INSERT INTO prefs VALUES('odd', 9, 1, NULL, NULL)"); },
         true, {"1 value in it cannot be read: \"odd\""}},
        {"one bad log row", [](RawDb& db) { db.exec("INSERT INTO prefs_log(changes) VALUES(x'ff01')"); }, true,
         {"log row"}},
        {"the cash row unreadable",
         [](RawDb& db) { db.exec("UPDATE prefs SET ivalue = 'lots' WHERE key = 'TotalCash'"); }, false,
         {"\"TotalCash\""}},
    };
    for (const DamagedCopy& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = savedStore(dir, 500, "Ana");
        const fs::path copy = PrefStore::backupFileFor(file);
        {
            RawDb db(copy);
            c.damage(db);
        }
        const std::string copyBytes = readBytes(copy);
        writeBytes(file, "scribbled over");
        {
            PrefStore store(file);
            const std::string msg = store.lastMessage();
            EXPECT_TRUE(contains(msg, "was damaged")) << msg;
            const auto aside = setAside(dir.path());
            const auto copyAside = backupsAside(dir.path());
            ASSERT_EQ(aside.size(), 1u);
            ASSERT_EQ(copyAside.size(), 1u);
            EXPECT_TRUE(contains(msg, "moved aside to \"" + aside[0].string() + "\"")) << msg;
            EXPECT_TRUE(contains(msg, "is damaged too")) << msg;
            EXPECT_TRUE(contains(msg, "is copied to \"" + copyAside[0].string() + "\"")) << msg;
            EXPECT_TRUE(contains(msg, "every value still readable in either is kept")) << msg;
            EXPECT_FALSE(contains(msg, "fresh progress")) << msg;
            for (const std::string& part : c.told) EXPECT_TRUE(contains(msg, part)) << part << " in: " << msg;
            EXPECT_EQ(readBytes(aside[0]), "scribbled over");
            EXPECT_EQ(readBytes(copyAside[0]), copyBytes);
            EXPECT_EQ(PrefStore::GetString(Keys::Name), "Ana");
            EXPECT_EQ(PrefStore::HasKey(Keys::TotalCash), c.cashKept);
            if (c.cashKept) {
                EXPECT_EQ(PrefStore::GetInt(Keys::TotalCash), 500);
            }
            EXPECT_TRUE(store.persistent());
            EXPECT_FALSE(store.readOnly());
        }
        // The copy taken at quit holds them; the next start is clean.
        PrefStore store(file);
        EXPECT_EQ(store.lastMessage(), "");
        EXPECT_EQ(PrefStore::GetString(Keys::Name), "Ana");
        RawDb fresh(copy);
        EXPECT_EQ(fresh.scalar("SELECT COUNT(*) FROM prefs WHERE key = 'Name'"), 1);
    }
}

// A page of the store is broken: what is still readable of it is newer than the copy and
// wins; what sat on the broken page comes from the copy.
TEST(PrefStoreSalvage, ReadableRowsOfABrokenStoreWinOverTheOlderCopyAndTheCopyFillsTheRest) {
    TempDir dir;
    const fs::path file = dir.path() / "progress.db";
    constexpr int kKeys = 400;
    auto session = [&](const std::string& value) {
        PrefStore store(file);
        for (int i = 0; i < kKeys; ++i) PrefStore::SetString(indexedKey("k", i), value + std::string(60, 'x'));
    };
    session("old");
    const fs::path copy = PrefStore::backupFileFor(file);
    const std::string oldCopy = readBytes(copy);
    session("new");
    ASSERT_FALSE(fs::exists(plus(file, "-wal")));
    writeBytes(copy, oldCopy);
    fs::last_write_time(copy, fs::last_write_time(file) - std::chrono::hours(1));
    // Garbage over one leaf page in the middle of the table.
    std::string bytes = readBytes(file);
    const std::size_t page = 4096;
    ASSERT_GT(bytes.size(), 8 * page);
    const std::size_t at = (bytes.size() / page / 2) * page;
    for (std::size_t i = at; i < at + page; ++i) bytes[i] = static_cast<char>(0xa5);
    writeBytes(file, bytes);

    PrefStore store(file);
    const std::string msg = store.lastMessage();
    EXPECT_TRUE(contains(msg, "was damaged")) << msg;
    EXPECT_TRUE(contains(msg, "still readable in it and the last good copy")) << msg;
    int fromStore = 0, fromCopy = 0, missing = 0;
    for (int i = 0; i < kKeys; ++i) {
        const std::string v = PrefStore::GetString(indexedKey("k", i));
        fromStore += v.starts_with("new");
        fromCopy += v.starts_with("old");
        missing += v.empty();
    }
    EXPECT_EQ(missing, 0);
    EXPECT_GT(fromStore, kKeys / 2);
    EXPECT_GT(fromCopy, 0);
    EXPECT_EQ(fromStore + fromCopy, kKeys);
}
