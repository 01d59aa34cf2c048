#pragma once
// Small SQLite and file helpers shared by the saved-progress sources. Not for scripts.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/PrefStore.h"

namespace prefsql {

using Db = std::unique_ptr<sqlite3, PrefStore::DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, PrefStore::StmtFinalizer>;

Stmt prepare(sqlite3* db, const char* sql, int& rc);
// Steps a statement to its end and makes it ready to run again.
bool run(sqlite3_stmt* st);
std::string columnText(sqlite3_stmt* st, int col);
int primary(int rc);

std::string quoted(const std::filesystem::path& p);
// At most a short excerpt of text that may be long or hold control bytes.
std::string excerpt(std::string_view text, std::size_t limit = 40);
std::string utcStamp();
bool existsNoFollow(const std::filesystem::path& p);
std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix);
bool isRegular(const std::filesystem::path& p);
// "<file>.damaged-<UTC time>", numbered when that is taken.
std::filesystem::path unusedAsideName(const std::filesystem::path& file);
// When the file or its write-ahead log was last written.
std::filesystem::file_time_type newestWrite(const std::filesystem::path& file);
// "12 minutes ago (2026-12-24 17:01 UTC)"
std::string ageOf(std::filesystem::file_time_type written);
// SQLite's files beside the store; they belong to it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Stored type codes. Part of the file format: never renumber.
enum : int { kInt = 0, kFloat = 1, kString = 2 };
extern const char* const kCreateTable;
// Frames of many changes go in as one row of this table; rows are applied over `prefs` in
// order of seq when the file is read, and folded into `prefs` at scene changes.
extern const char* const kCreateLog;

// One change as a frame's log row holds it (appended to `blob`); a null value is a
// deleted key, `prev` the key of the change before it in the row (empty for the first).
// Part of the file format: a type byte (the codes above, 3 = deleted); how many first bytes
// the key shares with the key before; the length and bytes of the rest of the key; then the
// value: an int zigzag-coded, a float as its 4 bytes of bits (little-endian), a string as
// its length and bytes. Lengths and ints are unsigned LEB128.
void appendChange(std::string& blob, std::string_view prev, std::string_view key, const PrefStore::Value* v);

// The changes appendChange wrote back to back (a null value: deleted); false at the first
// byte out of place, with nothing of the blob taken.
using Change = std::pair<std::string, std::optional<PrefStore::Value>>;
bool readChanges(std::string_view blob, std::vector<Change>& out);

// What reading a store's table found.
struct Loaded {
    enum Outcome { Ok, Damaged, Failed } outcome = Ok;
    int code = SQLITE_OK;  // Failed: SQLite's result code
    std::string detail;
    std::map<std::string, PrefStore::Value, std::less<>> values;
    std::vector<std::string> dropped;  // keys of rows that could not be read, for messages
    std::vector<std::shared_ptr<sqlite3_value>> droppedKeys;  // the same keys as stored
    bool hasTable = false;
    bool extraColumns = false;
    // The frame log: whether the table is there, the rows read (applied into `values`),
    // the keys they touch, and the rows that could not be read (named in `dropped`).
    bool hasLog = false;
    std::vector<sqlite3_int64> logRows, badLogRows;
    std::set<std::string, std::less<>> logKeys;
};

// Reads every readable row; only reads.
Loaded load(sqlite3* db);
// A file that failed its check as a whole: every row that can still be read, walking past
// pages that cannot (the outcome stays Damaged, with `detail`); only reads.
Loaded salvage(sqlite3* db, std::string detail);
// Deletes the rows load() dropped, in one transaction.
bool deleteDropped(sqlite3* db, const Loaded& loaded);

// Opens a file; the result is null only when out of memory.
Db openDb(const std::filesystem::path& file, int flags, int& rc);

}  // namespace prefsql
