/*
 * Keeps typed preferences in SQLite as a table of current rows plus a log of binary change frames,
 * and gets them back when the database is sound, partly unreadable or broken. A database is opened
 * with openDb and read by load, which checks contents, integrity and layout before it takes the
 * rows and replays the log over them. When load reports damage, salvage can collect what is still
 * readable from the same tables, while deleteDropped removes rows load could not read. Appending
 * and reading changes share one byte format, so both sides must change together. The remaining
 * helpers build file names and message text.
 */
#include "platform/BitCast.h"
#include "state/PrefStoreSql.h"

#include <algorithm>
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

// The type column says which of the three value columns readValue looks at. The table must keep
// its hidden rowid, because salvage walks the rows by that number and not by key.
const char* const kCreateTable =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), "
    "ivalue INTEGER, fvalue REAL, svalue TEXT)";

// An INTEGER PRIMARY KEY is the rowid itself, so reading by seq gives the frames in order and lets
// salvage walk them by number. Each changes blob holds one frame in the format of appendChange.
const char* const kCreateLog = "CREATE TABLE prefs_log(seq INTEGER PRIMARY KEY, changes BLOB NOT NULL)";

namespace {

// Shares the type byte with kInt, kFloat and kString, so it must differ from all three. It is used
// in log blobs only: the CHECK on prefs admits just 0, 1 and 2.
constexpr unsigned char kDeleted = 3;

// Writes seven bits a byte, lowest first, with the top bit set on each byte but the last. 600 is 4
// * 128 + 88, so it becomes 0xd8 0x04. The do-while makes 0 take one byte, which the reader needs
// to find there.
void appendLength(std::string& blob, std::size_t n) {
    do {
        const auto low = static_cast<unsigned char>(n & 0x7f);
        n >>= 7;
        blob.push_back(static_cast<char>(n ? low | 0x80 : low));
    } while (n);
}

// Lowest byte first by shifting, so the stored bytes do not depend on the machine's byte order.
void append32(std::string& blob, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) blob.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads what appendChange wrote; false at the first byte out of place.
class ChangeReader {
public:
    // Keeps bare pointers into the caller's bytes, which must outlive the reader. An empty range
    // is done at once.
    ChangeReader(const unsigned char* p, std::size_t n) : p_(p), end_(p + n) {}
    bool done() const { return p_ == end_; }
    // Rebuilds the key from the one before it, so changes can only be read in order from the start
    // of a blob. After a false return prev_ may be half updated and the reader must not be used
    // further.
    bool next(std::string& key, std::optional<PrefStore::Value>& v) {
        if (p_ == end_) return false;
        const unsigned char type = *p_++;
        std::size_t shared;
        // For the first change prev_ is empty, so any shared count but 0 is rejected. This is what
        // lets each blob be decoded without the ones before it.
        if (!length(shared) || shared > prev_.size()) return false;
        prev_.resize(shared);
        if (!text(prev_)) return false;
        key = prev_;
        switch (type) {
            case kInt: {
                std::size_t u;
                if (!length(u) || u > 0xffffffffu) return false;
                const auto z = static_cast<std::uint32_t>(u);
                // Undoes the sign folding of appendChange: the low bit holds the sign, and ~(z &
                // 1) + 1 is all ones when it is set. 5 gives 2 ^ 0xffffffff, which is -3; 6 gives
                // 3.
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
            // The reset is needed because callers move v out and pass it in again, and a
            // moved-from optional still counts as holding a value. Without it a deletion would
            // look like a set.
            case kDeleted: v.reset(); return true;
            default: return false;
        }
    }

private:
    bool length(std::size_t& n) {
        n = 0;
        // Five bytes at most, shifts 0 to 28, so a run of bytes with the top bit set cannot push
        // the shift past the width of the number.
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
        // Compares with the bytes left instead of adding n to p_, which could run past the end of
        // the buffer for a large n.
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

// Adds one change to a frame; a null v records a deletion. prev must be the key appended just
// before, and empty for the first change, or the reader rebuilds another key. After "audio.gain",
// the key "audio.mute" is stored as shared 6, length 4 and "mute".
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
        // Folds the sign into the low bit so that small negative numbers stay short: -3 becomes 5
        // and 3 becomes 6, one byte each. Plain two's complement would take five bytes for any
        // negative number.
        appendLength(blob, (u << 1) ^ (*i < 0 ? 0xffffffffu : 0u));
    } else if (const float* f = std::get_if<float>(v)) {
        append32(blob, cw::bitCast<std::uint32_t>(*f));
    } else {
        const std::string& s = std::get<std::string>(*v);
        appendLength(blob, s.size());
        blob.append(s);
    }
}

// Decodes into a local frame and hands it over only when the whole blob was read, so out is
// untouched on failure. An empty blob is a valid frame with no changes.
bool readChanges(std::string_view blob, std::vector<Change>& out) {
    std::vector<Change> frame;
    ChangeReader reader(reinterpret_cast<const unsigned char*>(blob.data()), blob.size());
    std::string key;
    std::optional<PrefStore::Value> v;
    while (!reader.done()) {
        if (!reader.next(key, v)) return false;
        frame.emplace_back(std::move(key), std::move(v));
    }
    out = std::move(frame);
    return true;
}

// On an error SQLite leaves raw null, so callers must look at rc before they step the statement.
Stmt prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Stmt(raw);
}

// For statements that return no rows: a row counts as failure. The step's result is taken before
// the reset, and the statement is left unbound and ready for the next use, as the loop in
// deleteDropped needs.
bool run(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

// The text is asked for before its size because the first call may convert the value, and the size
// must be that of the converted text. The explicit size keeps embedded zero bytes. NULL comes back
// as an empty string, so callers that must tell them apart check the column type first.
std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* text = sqlite3_column_text(st, col);
    const int bytes = sqlite3_column_bytes(st, col);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

// Extended SQLite codes carry the basic code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
int primary(int rc) { return rc & 0xff; }

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// Makes stored text fit for a one-line message: control bytes are shown as escapes, so a newline
// becomes \x0a. The limit counts input bytes, so escapes can make the result longer; "abcdefgh"
// with limit 4 gives "abcd... (8 bytes)".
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

// Has no colons or spaces, so it can go into a file name, and its fixed width makes names sort by
// time. Two calls in the same second give the same text.
std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return std::string(buf, n);
}

// Looks at the link itself, so a symlink whose target is gone still counts as a taken name.
bool existsNoFollow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Adds to the last name with no separator, where /= would start a new path component. "prefs.db"
// with "-wal" gives "prefs.db-wal", the name SQLite uses for the write-ahead log.
fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// A symlink is not regular here, even when it points to a regular file.
bool isRegular(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

// A name is passed over when either it or its "-wal" neighbour exists, since SQLite would take a
// log left there as belonging to the file moved in. Numbers are added to base and not to the last
// attempt, so names run base, base-2, base-3.
fs::path unusedAsideName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".damaged-" + utcStamp());
    fs::path aside = base;
    for (int n = 2; existsNoFollow(aside) || existsNoFollow(withSuffix(aside, "-wal")); ++n)
        aside = withSuffix(base, "-" + std::to_string(n));
    return aside;
}

// In write-ahead mode recent commits may be in the log alone, so the main file's time can be too
// old. A file whose time cannot be read counts as oldest, and a log that cannot be read is
// ignored.
fs::file_time_type newestWrite(const fs::path& file) {
    std::error_code ec;
    fs::file_time_type t = fs::last_write_time(file, ec);
    if (ec) t = fs::file_time_type::min();
    const fs::file_time_type wal = fs::last_write_time(withSuffix(file, "-wal"), ec);
    return !ec && wal > t ? wal : t;
}

namespace {
std::string plural(long long n, const char* unit) { return std::to_string(n) + " " + unit + (n == 1 ? "" : "s"); }
}  // namespace

std::string ageOf(fs::file_time_type written) {
    using namespace std::chrono;
    // Through now() on both clocks: not every library has file_clock::to_sys.
    const auto when = time_point_cast<seconds>(system_clock::now() + duration_cast<system_clock::duration>(
                                                                          written - fs::file_time_type::clock::now()));
    // A time in the future, as after a clock change, is shown as 0 seconds. Each unit runs on past
    // its first whole step and division rounds down: 89 is "89 seconds", 90 is "1 minute", 5400 is
    // "1 hour", 172799 is "47 hours" and 172800 is "2 days".
    const long long s = std::max<long long>(0, duration_cast<seconds>(system_clock::now() - when).count());
    std::string ago = s < 90       ? plural(s, "second")
                      : s < 5400   ? plural(s / 60, "minute")
                      : s < 172800 ? plural(s / 3600, "hour")
                                   : plural(s / 86400, "day");
    const std::time_t t = system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &tm);
    return ago + " ago (" + std::string(buf, n) + ")";
}

Db openDb(const fs::path& file, int flags, int& rc) {
    sqlite3* raw = nullptr;
    // SQLite usually returns a handle even when opening fails; the Db owns it at once so it gets
    // closed, and the error text can still be read from it. A non-null Db is therefore no sign of
    // success: rc is.
    rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Db db(raw);
    // A store found damaged must be set aside as it was: closing must not fold the
    // write-ahead log into it. The owner turns this off once the store is accepted.
    if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

namespace {

// Only codes that speak of the file's contents count as damage. Others, such as SQLITE_BUSY,
// become Failed, as the store itself may be sound. The message is the connection's latest, so call
// this before any other SQLite call on db.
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
    // Expects key, type, ivalue, fvalue, svalue as columns 0 to 4. Types are read before values
    // because reading a value in another form can change the type SQLite reports.
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) return false;
    const int ivalueType = sqlite3_column_type(row, 2);
    const int fvalueType = sqlite3_column_type(row, 3);
    switch (sqlite3_column_int64(row, 1)) {
        case kInt: {
            // Read as 64 bits so the range can be checked first: 2147483648 makes the row
            // unreadable instead of wrapping to a negative number.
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
    // False has two meanings, told apart by rc: SQLITE_OK says the layout is wrong, any other code
    // that it could not be read. load turns these into different results.
    Stmt st = prepare(db, "PRAGMA table_info(prefs)", rc);
    if (rc != SQLITE_OK) return false;
    std::set<std::string> seen;
    bool keyOk = false;
    bool otherKey = false;
    std::size_t columns = 0;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const std::string name = columnText(st.get(), 1);
        std::string type = columnText(st.get(), 2);
        // SQLite keeps a declared type as it was written, so "text" and "TEXT" must compare equal.
        for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Column 5 is the column's place in the primary key, counted from 1, or 0 when it is not
        // part of it. A key made of several columns thus sets otherKey and is refused.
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
    // Order matters, as later frames override earlier ones. A bad frame goes to badLogRows and the
    // frames after it are still applied, each to whatever values stand by then.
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
        // logKeys receives deleted keys too, so it holds each key the readable log touches. The
        // key is copied into values and moved only at the end, because both need it.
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
        // Decides whose database this is before anything else is judged. The automatic index of
        // the text primary key is not counted as foreign. A database with no entries at all passes
        // and loads as empty.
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
        // One problem is enough for the verdict, so the check stops at the first. A sound database
        // answers with the single row "ok".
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

    // Rows come before the log because the log holds the newer changes. An unreadable row is noted
    // twice: its key as a raw copy that outlives the statement, for deleteDropped, and as text for
    // messages. The log may still supply a value for that key.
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

namespace {

// Rows of `sql` (first column the walking number, bound to ?1 as "greater than") in order,
// stepping over what cannot be read: after an error the walk looks for the nearest number
// past the last one read from which it can go on (farther each time, then back by halves),
// so a broken page costs about the rows on it and no more.
template <class Row>
void walkPast(sqlite3* db, const char* sql, Row row) {
    using Num = sqlite3_int64;
    int rc = SQLITE_OK;
    Stmt st = prepare(db, sql, rc);
    if (rc != SQLITE_OK) return;
    // Whether the walk can start past `from`: its first step is a row or the end.
    auto startsPast = [&](Num from) {
        // Parameters can be bound only while the statement is reset, so the probe resets it again
        // before it returns, and the walk does so before it probes.
        sqlite3_bind_int64(st.get(), 1, from);
        const int first = sqlite3_step(st.get());
        sqlite3_reset(st.get());
        return first == SQLITE_ROW || first == SQLITE_DONE;
    };
    constexpr Num kFarthest = Num{1} << 40;
    // Starting at the lowest number lets rows numbered 0 or below be seen as well.
    Num last = std::numeric_limits<Num>::min();
    for (int tries = 0; tries < 10'000; ++tries) {
        sqlite3_bind_int64(st.get(), 1, last);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const Num n = sqlite3_column_int64(st.get(), 0);
            // Leaves rc at SQLITE_ROW, so the code below takes this as a break and searches onward
            // instead of ending the walk.
            if (n <= last) break;  // a broken page leading back
            last = n;
            row(st.get());
        }
        sqlite3_reset(st.get());
        if (rc == SQLITE_DONE) return;
        if (last == std::numeric_limits<Num>::min()) last = 0;  // SQLite numbers rows from 1
        Num far = 1;
        while (far <= kFarthest && !startsPast(last + far)) far *= 2;
        if (far > kFarthest) return;
        Num near = far / 2;  // failed (or is 0, where the walk broke)
        // far can be read from and near cannot; halving closes in on the first usable start. With
        // last at 10 and rows 11 to 16 unreadable, steps 1, 2 and 4 fail and 8 works, then 6 works
        // and 5 fails, so last becomes 16 and the walk resumes at row 17. Rows stepped over never
        // reach the callback.
        while (far - near > 1) {
            const Num mid = near + (far - near) / 2;
            if (startsPast(last + mid)) far = mid;
            else near = mid;
        }
        last += far;
    }
}

}  // namespace

// Uses the same order and rules as load, rows first and log over them, but the outcome stays
// Damaged whatever is found. A table that is missing or lacks a column makes prepare fail and adds
// nothing. droppedKeys is not filled, so the result serves for reading and reporting, not for
// deleteDropped.
Loaded salvage(sqlite3* db, std::string detail) {
    Loaded out;
    out.outcome = Loaded::Damaged;
    out.detail = std::move(detail);
    sqlite3_exec(db, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    walkPast(db, "SELECT rowid, key, type, ivalue, fvalue, svalue FROM prefs WHERE rowid > ?1 ORDER BY rowid",
             [&](sqlite3_stmt* st) {
                 // readValue reads columns from 0: a statement of the five, one row at a time.
                 PrefStore::Value v;
                 int rc = SQLITE_OK;
                 Stmt one = prepare(db, "SELECT ?1, ?2, ?3, ?4, ?5", rc);
                 if (rc != SQLITE_OK) return;
                 // Column 0 is the rowid, so column c goes with parameter c, and the key bound to
                 // ?1 comes out as column 0, where readValue wants it.
                 for (int c = 1; c <= 5; ++c) sqlite3_bind_value(one.get(), c, sqlite3_column_value(st, c));
                 if (sqlite3_step(one.get()) != SQLITE_ROW) return;
                 if (readValue(one.get(), v)) out.values.insert_or_assign(columnText(one.get(), 0), std::move(v));
                 else out.dropped.push_back(keyName(one.get()));
             });
    walkPast(db, "SELECT seq, changes FROM prefs_log WHERE seq > ?1 ORDER BY seq", [&](sqlite3_stmt* st) {
        std::vector<Change> frame;
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, 1));
        const bool ok = sqlite3_column_type(st, 1) == SQLITE_BLOB &&
                        readChanges(std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(st, 1))), frame);
        if (!ok) {
            out.dropped.push_back("(the changes of one frame, log row " + std::to_string(sqlite3_column_int64(st, 0)) + ")");
            return;
        }
        for (auto& [key, v] : frame) {
            if (v) out.values.insert_or_assign(key, std::move(*v));
            else if (const auto it = out.values.find(key); it != out.values.end()) out.values.erase(it);
        }
    });
    return out;
}

// Deletes all the dropped rows or none. BEGIN IMMEDIATE takes the write lock at the start, so a
// busy database fails here before any row is touched. Only prefs is changed; log rows stay.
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
        // Indexed by SQLite's type codes, 1 for integer to 5 for null, with slot 0 as filler; the
        // words are those typeof() returns. The type keeps the text 'ab' apart from a blob of the
        // same two bytes.
        static constexpr const char* kTypeNames[] = {"", "integer", "real", "text", "blob", "null"};
        sqlite3_bind_text(del.get(), 1, kTypeNames[sqlite3_value_type(v)], -1, SQLITE_STATIC);
        sqlite3_bind_blob(del.get(), 2, sqlite3_value_blob(v), sqlite3_value_bytes(v), SQLITE_TRANSIENT);
        ok = run(del.get());
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // A failed COMMIT can leave the transaction open, so it is rolled back too; otherwise the
    // connection would keep its lock.
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

}  // namespace prefsql
