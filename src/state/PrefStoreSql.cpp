#include "state/PrefStoreSql.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace prefsql {

const char* const kCreateTable =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), "
    "ivalue INTEGER, fvalue REAL, svalue TEXT)";

Stmt prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Stmt(raw);
}

bool run(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* text = sqlite3_column_text(st, col);
    const int bytes = sqlite3_column_bytes(st, col);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

int primary(int rc) { return rc & 0xff; }

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string excerpt(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > limit) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return std::string(buf, n);
}

bool existsNoFollow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

Db openDb(const fs::path& file, int flags, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Db db(raw);
    // A store found damaged must be set aside as it was: closing must not fold the
    // write-ahead log into it. The owner turns this off once the store is accepted.
    if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

namespace {

Loaded failed(sqlite3* db, int rc) {
    Loaded out;
    const int p = primary(rc);
    out.outcome = p == SQLITE_NOTADB || p == SQLITE_CORRUPT || p == SQLITE_FORMAT ? Loaded::Damaged : Loaded::Failed;
    out.code = rc;
    out.detail = sqlite3_errmsg(db);
    return out;
}

Loaded damaged(std::string detail) {
    Loaded out;
    out.outcome = Loaded::Damaged;
    out.detail = std::move(detail);
    return out;
}

// The key of an unreadable row, as a message can show it.
std::string keyName(sqlite3_stmt* row) {
    switch (sqlite3_column_type(row, 0)) {
        case SQLITE_NULL: return "(no key)";
        case SQLITE_TEXT: return "\"" + excerpt(columnText(row, 0)) + "\"";
        case SQLITE_BLOB: return "(bytes " + excerpt(columnText(row, 0)) + ")";
        default: return columnText(row, 0);
    }
}

// Whether the row holds a value of a known type, and that value.
bool readValue(sqlite3_stmt* row, PrefStore::Value& v) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) return false;
    const int ivalueType = sqlite3_column_type(row, 2);
    const int fvalueType = sqlite3_column_type(row, 3);
    switch (sqlite3_column_int64(row, 1)) {
        case kInt: {
            const sqlite3_int64 i = sqlite3_column_int64(row, 2);
            if (ivalueType != SQLITE_INTEGER || i < std::numeric_limits<std::int32_t>::min() ||
                i > std::numeric_limits<std::int32_t>::max())
                return false;
            v = static_cast<std::int32_t>(i);
            return true;
        }
        case kFloat:
            // SQLite keeps a NaN as NULL (and -0.0 as 0.0).
            if (fvalueType != SQLITE_FLOAT && fvalueType != SQLITE_INTEGER && fvalueType != SQLITE_NULL) return false;
            v = fvalueType == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                          : static_cast<float>(sqlite3_column_double(row, 3));
            return true;
        case kString:
            if (sqlite3_column_type(row, 4) != SQLITE_TEXT) return false;
            v = columnText(row, 4);
            return true;
        default: return false;
    }
}

// The five columns must be there and the key must be the text primary key; a later
// version may add columns.
bool layoutUsable(sqlite3* db, Loaded& out, int& rc) {
    Stmt st = prepare(db, "PRAGMA table_info(prefs)", rc);
    if (rc != SQLITE_OK) return false;
    std::set<std::string> seen;
    bool keyOk = false;
    bool otherKey = false;
    std::size_t columns = 0;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const std::string name = columnText(st.get(), 1);
        std::string type = columnText(st.get(), 2);
        for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool isKey = sqlite3_column_int(st.get(), 5) != 0;
        ++columns;
        seen.insert(name);
        if (name == "key") keyOk = isKey && type == "TEXT";
        else if (isKey) otherKey = true;
    }
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    for (const char* c : {"key", "type", "ivalue", "fvalue", "svalue"})
        if (!seen.count(c)) return false;
    out.extraColumns = columns > 5;
    return keyOk && !otherKey;
}

}  // namespace

Loaded load(sqlite3* db) {
    int rc = SQLITE_OK;
    Loaded out;
    bool hasOthers = false;
    {
        Stmt st = prepare(db, "SELECT type, name FROM sqlite_master", rc);
        if (rc != SQLITE_OK) return failed(db, rc);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const std::string type = columnText(st.get(), 0);
            const std::string name = columnText(st.get(), 1);
            if (type == "table" && name == "prefs")
                out.hasTable = true;
            else if (name.rfind("sqlite_autoindex_prefs_", 0) != 0)
                hasOthers = true;
        }
        if (rc != SQLITE_DONE) return failed(db, rc);
    }
    if (!out.hasTable && hasOthers) return damaged("it is a database of something else");
    // A row that breaks the table's CHECK is an unreadable row, dropped below, not a
    // damaged file.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    {
        Stmt st = prepare(db, "PRAGMA integrity_check(1)", rc);
        if (rc != SQLITE_OK) return failed(db, rc);
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return failed(db, rc);
        const std::string verdict = columnText(st.get(), 0);
        if (verdict != "ok") return damaged(verdict);
    }
    sqlite3_exec(db, "PRAGMA ignore_check_constraints=OFF", nullptr, nullptr, nullptr);
    if (!out.hasTable) return out;
    if (!layoutUsable(db, out, rc)) {
        if (rc != SQLITE_OK) return failed(db, rc);
        return damaged("its table has another layout");
    }

    {
        Stmt st = prepare(db, "SELECT key, type, ivalue, fvalue, svalue FROM prefs", rc);
        if (rc != SQLITE_OK) return failed(db, rc);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            PrefStore::Value v;
            if (readValue(st.get(), v)) {
                out.values.insert_or_assign(columnText(st.get(), 0), std::move(v));
                continue;
            }
            // Copied before naming it: reading a blob as text converts it in place.
            out.droppedKeys.emplace_back(sqlite3_value_dup(sqlite3_column_value(st.get(), 0)), sqlite3_value_free);
            out.dropped.push_back(keyName(st.get()));
        }
        if (rc != SQLITE_DONE) return failed(db, rc);
    }
    return out;
}

bool deleteDropped(sqlite3* db, const Loaded& loaded) {
    if (loaded.droppedKeys.empty()) return true;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    int rc = SQLITE_OK;
    // By type and bytes: the column's text affinity would turn a bound blob into text.
    Stmt del = prepare(db, "DELETE FROM prefs WHERE typeof(key) = ?1 AND (key IS NULL OR CAST(key AS BLOB) = ?2)", rc);
    bool ok = rc == SQLITE_OK;
    for (const auto& k : loaded.droppedKeys) {
        if (!ok) break;
        sqlite3_value* v = k.get();
        static constexpr const char* kTypeNames[] = {"", "integer", "real", "text", "blob", "null"};
        sqlite3_bind_text(del.get(), 1, kTypeNames[sqlite3_value_type(v)], -1, SQLITE_STATIC);
        sqlite3_bind_blob(del.get(), 2, sqlite3_value_blob(v), sqlite3_value_bytes(v), SQLITE_TRANSIENT);
        ok = run(del.get());
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

}  // namespace prefsql
