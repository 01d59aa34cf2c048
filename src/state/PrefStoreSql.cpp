#include "platform/BitCast.h"
#include "state/PrefStoreSql.h"

#include <bit>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace prefsql {

const char* const kCreateTable =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), "
    "ivalue INTEGER, fvalue REAL, svalue TEXT)";

const char* const kCreateLog = "CREATE TABLE prefs_log(seq INTEGER PRIMARY KEY, changes BLOB NOT NULL)";

namespace {

constexpr unsigned char kDeleted = 3;

void appendLength(std::string& blob, std::size_t n) {
    do {
        const auto low = static_cast<unsigned char>(n & 0x7f);
        n >>= 7;
        blob.push_back(static_cast<char>(n ? low | 0x80 : low));
    } while (n);
}

void append32(std::string& blob, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) blob.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads what appendChange wrote; false at the first byte out of place.
class ChangeReader {
public:
    ChangeReader(const unsigned char* p, std::size_t n) : p_(p), end_(p + n) {}
    bool done() const { return p_ == end_; }
    bool next(std::string& key, std::optional<PrefStore::Value>& v) {
        if (p_ == end_) return false;
        const unsigned char type = *p_++;
        std::size_t shared;
        if (!length(shared) || shared > prev_.size()) return false;
        prev_.resize(shared);
        if (!text(prev_)) return false;
        key = prev_;
        switch (type) {
            case kInt: {
                std::size_t u;
                if (!length(u) || u > 0xffffffffu) return false;
                const auto z = static_cast<std::uint32_t>(u);
                v = static_cast<std::int32_t>((z >> 1) ^ (~(z & 1) + 1));
                return true;
            }
            case kFloat: {
                std::uint32_t u;
                if (!read32(u)) return false;
                v = cw::bitCast<float>(u);
                return true;
            }
            case kString: {
                std::string s;
                if (!text(s)) return false;
                v = std::move(s);
                return true;
            }
            case kDeleted: v.reset(); return true;
            default: return false;
        }
    }

private:
    bool length(std::size_t& n) {
        n = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (p_ == end_) return false;
            const unsigned char b = *p_++;
            n |= static_cast<std::size_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    // Appends a length and that many bytes.
    bool text(std::string& out) {
        std::size_t n;
        if (!length(n) || n > static_cast<std::size_t>(end_ - p_)) return false;
        out.append(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }
    bool read32(std::uint32_t& u) {
        if (end_ - p_ < 4) return false;
        u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p_[i]) << (8 * i);
        p_ += 4;
        return true;
    }
    const unsigned char* p_;
    const unsigned char* end_;
    std::string prev_;  // the key before, whose first bytes this one may share
};

}  // namespace

void appendChange(std::string& blob, std::string_view prev, std::string_view key, const PrefStore::Value* v) {
    unsigned char type = kDeleted;
    if (v != nullptr) type = static_cast<unsigned char>(v->index() == 0 ? kInt : v->index() == 1 ? kFloat : kString);
    blob.push_back(static_cast<char>(type));
    std::size_t shared = 0;
    while (shared < prev.size() && shared < key.size() && prev[shared] == key[shared]) ++shared;
    appendLength(blob, shared);
    appendLength(blob, key.size() - shared);
    blob.append(key.substr(shared));
    if (v == nullptr) return;
    if (const std::int32_t* i = std::get_if<std::int32_t>(v)) {
        const auto u = static_cast<std::uint32_t>(*i);
        appendLength(blob, (u << 1) ^ (*i < 0 ? 0xffffffffu : 0u));
    } else if (const float* f = std::get_if<float>(v)) {
        append32(blob, cw::bitCast<std::uint32_t>(*f));
    } else {
        const std::string& s = std::get<std::string>(*v);
        appendLength(blob, s.size());
        blob.append(s);
    }
}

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

// seq must be the row's number and changes a column; a later version may add columns.
bool logLayoutUsable(sqlite3* db, int& rc) {
    Stmt st = prepare(db, "PRAGMA table_info(prefs_log)", rc);
    if (rc != SQLITE_OK) return false;
    bool seqOk = false, changes = false, otherKey = false;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const std::string name = columnText(st.get(), 1);
        std::string type = columnText(st.get(), 2);
        for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool isKey = sqlite3_column_int(st.get(), 5) != 0;
        if (name == "seq") seqOk = isKey && type == "INTEGER";
        else if (isKey) otherKey = true;
        if (name == "changes") changes = true;
    }
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return seqOk && changes && !otherKey;
}

// Applies the frame log over the rows, oldest first; a row that cannot be read is dropped
// whole, so no half of a frame is ever served.
bool applyLog(sqlite3* db, Loaded& out, int& rc) {
    Stmt st = prepare(db, "SELECT seq, changes FROM prefs_log ORDER BY seq", rc);
    if (rc != SQLITE_OK) return false;
    std::vector<std::pair<std::string, std::optional<PrefStore::Value>>> frame;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const sqlite3_int64 seq = sqlite3_column_int64(st.get(), 0);
        frame.clear();
        bool ok = sqlite3_column_type(st.get(), 1) == SQLITE_BLOB;
        if (ok) {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(st.get(), 1));
            ChangeReader reader(bytes, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 1)));
            std::string key;
            std::optional<PrefStore::Value> v;
            while (ok && !reader.done()) {
                ok = reader.next(key, v);
                if (ok) frame.emplace_back(std::move(key), std::move(v));
            }
        }
        if (!ok) {
            out.badLogRows.push_back(seq);
            out.dropped.push_back("(the changes of one frame, log row " + std::to_string(seq) + ")");
            continue;
        }
        out.logRows.push_back(seq);
        for (auto& [key, v] : frame) {
            if (v) out.values.insert_or_assign(key, std::move(*v));
            else if (const auto it = out.values.find(key); it != out.values.end()) out.values.erase(it);
            out.logKeys.insert(std::move(key));
        }
    }
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return true;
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
            else if (type == "table" && name == "prefs_log")
                out.hasLog = true;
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
    if (out.hasTable && !layoutUsable(db, out, rc)) {
        if (rc != SQLITE_OK) return failed(db, rc);
        return damaged("its table has another layout");
    }
    if (out.hasLog && !logLayoutUsable(db, rc)) {
        if (rc != SQLITE_OK) return failed(db, rc);
        return damaged("its log table has another layout");
    }

    if (out.hasTable) {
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
    if (out.hasLog && !applyLog(db, out, rc)) return failed(db, rc);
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
