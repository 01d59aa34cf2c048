#include "state/PrefStore.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

PrefStore* g_current = nullptr;
bool g_warnedNoStore = false;

// Another copy of the game may hold the write lock for a moment; don't stall a frame
// for long on it, the changes stay pending and go with the next commit.
constexpr int kBusyTimeoutMs = 100;

// Stored type codes. Part of the file format: never renumber.
enum : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), "
    "ivalue INTEGER, fvalue REAL, svalue TEXT)";
constexpr std::array<const char*, 5> kColumns = {"key", "type", "ivalue", "fvalue", "svalue"};

void warnNoStore() {
    if (g_warnedNoStore) return;
    g_warnedNoStore = true;
    std::cerr << "PrefStore: no saved-progress store is open; writes are dropped\n";
}

// Bitwise for floats, so -0.0 over 0.0 is a change and NaN over the same NaN is not.
bool sameValue(const PrefStore::Value& a, const PrefStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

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

// Renames the file (and SQLite's side files, which belong to it: a stale write-ahead
// log next to a fresh file would be replayed into it) to an unused "damaged" name.
bool moveAside(const fs::path& file, fs::path& aside, std::string& why) {
    const fs::path base = withSuffix(file, ".damaged-" + utcStamp());
    aside = base;
    for (int n = 2; existsNoFollow(aside) || existsNoFollow(withSuffix(aside, "-wal")); ++n)
        aside = withSuffix(base, "-" + std::to_string(n));
    std::error_code ec;
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const fs::path from = withSuffix(file, side);
        if (!existsNoFollow(from)) continue;
        fs::rename(from, withSuffix(aside, side), ec);
        if (ec) {
            why = ec.message();
            return false;
        }
    }
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

int primary(int rc) { return rc & 0xff; }

}  // namespace

void PrefStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PrefStore::StmtFinalizer::operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }

struct PrefStore::OpenResult {
    // CannotOpen and Damaged are moved aside; Unusable says nothing against the file.
    enum Outcome { Ok, Damaged, CannotOpen, Unusable } outcome = Ok;
    std::string detail;
};

namespace {

using Db = std::unique_ptr<sqlite3, PrefStore::DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, PrefStore::StmtFinalizer>;

Stmt prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Stmt(raw);
}

// Steps a statement to its end and makes it ready to run again.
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

}  // namespace

PrefStore::PrefStore(fs::path file) : file_(std::move(file)) {
    open();
    becomeCurrent();
}

void PrefStore::open() {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (ec) {
        report("Saved progress folder " + quoted(file_.parent_path()) + " cannot be created (" + ec.message() +
               "); progress will not be saved this session.");
        openMemory();
        return;
    }

    OpenResult r = openFile();
    if (r.outcome == OpenResult::Damaged || r.outcome == OpenResult::CannotOpen) {
        const std::string what = "Saved progress file " + quoted(file_) +
                                 (r.outcome == OpenResult::Damaged ? " was damaged (" : " could not be opened (") +
                                 r.detail + ")";
        fs::path aside;
        std::string why;
        if (!moveAside(file_, aside, why)) {
            report(what + " and could not be moved aside (" + why +
                   "); it is left untouched and progress will not be saved this session.");
            openMemory();
            return;
        }
        r = openFile();
        if (r.outcome == OpenResult::Ok) {
            report(what + " and was moved aside to " + quoted(aside) + "; starting with fresh progress.");
            return;
        }
        report(what + " and was moved aside to " + quoted(aside) + "; a fresh file cannot be used either (" +
               r.detail + "), so progress will not be saved this session.");
        openMemory();
        return;
    }
    if (r.outcome != OpenResult::Ok) {
        report("Saved progress file " + quoted(file_) + " cannot be used (" + r.detail +
               "); it is left untouched and progress will not be saved this session.");
        openMemory();
    }
}

PrefStore::PrefStore(MemoryTag) {
    openMemory();
    becomeCurrent();
}

std::unique_ptr<PrefStore> PrefStore::inMemory() { return std::unique_ptr<PrefStore>(new PrefStore(MemoryTag{})); }

PrefStore::~PrefStore() {
    commit();  // a failure is already on stderr; nothing more to do at quit
    if (g_current == this) {
        g_current = previous_;
    } else {
        for (PrefStore* s = g_current; s != nullptr; s = s->previous_) {
            if (s->previous_ == this) {
                s->previous_ = previous_;
                break;
            }
        }
    }
}

void PrefStore::becomeCurrent() {
    previous_ = g_current;
    g_current = this;
}

void PrefStore::report(std::string text) {
    message_ = std::move(text);
    std::cerr << message_ << '\n';
}

PrefStore::OpenResult PrefStore::openFile() {
    values_.clear();
    changed_.clear();
    using R = OpenResult;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    // Damaged content, or a path that exists but is no file we can open: move it aside.
    // Anything else (busy, I/O, memory) says nothing against the file: leave it alone.
    auto fail = [&](int code) -> R {
        const std::string detail = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code);
        switch (primary(code)) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_FORMAT:
                return {R::Damaged, detail};
            case SQLITE_CANTOPEN:
                return {existsNoFollow(file_) ? R::CannotOpen : R::Unusable, detail};
            default:
                return {R::Unusable, detail};
        }
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // The integrity check opens the temp database; kept on disk it would be set up and
    // torn down again in every later transaction, ten times the cost of a commit.
    rc = sqlite3_exec(db.get(), "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    // Everything up to the journal switch only reads, so a file found damaged is moved
    // aside with the bytes it had.
    bool hasPrefs = false;
    bool hasOthers = false;
    {
        Stmt st = prepare(db.get(), "SELECT type, name FROM sqlite_master", rc);
        if (rc != SQLITE_OK) return fail(rc);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const std::string type = columnText(st.get(), 0);
            const std::string name = columnText(st.get(), 1);
            if (type == "table" && name == "prefs")
                hasPrefs = true;
            else if (name.rfind("sqlite_autoindex_prefs_", 0) != 0)
                hasOthers = true;
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }
    if (!hasPrefs && hasOthers) return {R::Damaged, "it is a database of something else"};
    {
        Stmt st = prepare(db.get(), "PRAGMA integrity_check(1)", rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const std::string verdict = columnText(st.get(), 0);
        if (verdict != "ok") return {R::Damaged, verdict};
    }
    if (hasPrefs) {
        Stmt st = prepare(db.get(), "PRAGMA table_info(prefs)", rc);
        if (rc != SQLITE_OK) return fail(rc);
        std::size_t n = 0;
        bool sameLayout = true;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const bool isKey = sqlite3_column_int(st.get(), 5) != 0;
            sameLayout = sameLayout && n < kColumns.size() && columnText(st.get(), 1) == kColumns[n] &&
                         isKey == (n == 0);
            ++n;
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (!sameLayout || n != kColumns.size()) return {R::Damaged, "its table has another layout"};

        st = prepare(db.get(), "SELECT key, type, ivalue, fvalue, svalue FROM prefs", rc);
        if (rc != SQLITE_OK) return fail(rc);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = st.get();
            const int ivalueType = sqlite3_column_type(row, 2);
            const int fvalueType = sqlite3_column_type(row, 3);
            bool readable = sqlite3_column_type(row, 0) == SQLITE_TEXT;
            Value v;
            switch (sqlite3_column_int(row, 1)) {
                case kInt: {
                    const sqlite3_int64 i = sqlite3_column_int64(row, 2);
                    readable = readable && ivalueType == SQLITE_INTEGER &&
                               i >= std::numeric_limits<std::int32_t>::min() &&
                               i <= std::numeric_limits<std::int32_t>::max();
                    v = static_cast<std::int32_t>(i);
                    break;
                }
                case kFloat:
                    // SQLite keeps a NaN as NULL (and -0.0 as 0.0).
                    readable = readable && (fvalueType == SQLITE_FLOAT || fvalueType == SQLITE_INTEGER ||
                                            fvalueType == SQLITE_NULL);
                    v = fvalueType == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                  : static_cast<float>(sqlite3_column_double(row, 3));
                    break;
                case kString:
                    readable = readable && sqlite3_column_type(row, 4) == SQLITE_TEXT;
                    v = columnText(row, 4);
                    break;
                default:
                    readable = false;
            }
            if (!readable) return {R::Damaged, "it holds a value of no known type"};
            values_.insert_or_assign(columnText(row, 0), std::move(v));
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }

    // WAL with synchronous=NORMAL: a commit is in the log before it returns, so a killed
    // process keeps every committed frame; only power loss could drop the last ones.
    {
        Stmt st = prepare(db.get(), "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return fail(rc);
    }
    rc = sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (!hasPrefs) {
        rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    db_ = std::move(db);
    if (!prepareStatements()) {
        const std::string detail = sqlite3_errmsg(db_.get());
        closeDb();
        return {R::Unusable, detail};
    }
    persistent_ = true;
    return {};
}

void PrefStore::openMemory() {
    values_.clear();
    changed_.clear();
    persistent_ = false;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK || sqlite3_exec(db_.get(), kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !prepareStatements())
        closeDb();
}

void PrefStore::closeDb() {
    for (Stmt* st : {&begin_, &upsert_, &erase_, &end_, &rollback_}) st->reset();
    db_.reset();
}

bool PrefStore::prepareStatements() {
    int rc = SQLITE_OK;
    auto make = [&](Stmt& out, const char* sql) {
        if (rc == SQLITE_OK) out = prepare(db_.get(), sql, rc);
    };
    make(begin_, "BEGIN IMMEDIATE");
    // Every column is written, so replacing the row is enough (and cheaper than an upsert).
    make(upsert_, "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)");
    make(erase_, "DELETE FROM prefs WHERE key = ?1");
    make(end_, "COMMIT");
    make(rollback_, "ROLLBACK");
    return rc == SQLITE_OK;
}

// ---- reads and writes -------------------------------------------------------

const PrefStore::Value* PrefStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PrefStore::getInt(std::string_view key, int def) const {
    const Value* v = find(key);
    const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : def;
}

float PrefStore::getFloat(std::string_view key, float def) const {
    const Value* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
    const Value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

bool PrefStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

void PrefStore::put(std::string_view key, Value v) {
    // Screens rewrite some keys every frame ("Name", "Time"); an unchanged value
    // costs no transaction.
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (sameValue(it->second, v)) return;
        it->second = std::move(v);
    } else {
        values_.emplace(std::string(key), std::move(v));
    }
    if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

void PrefStore::setInt(std::string_view key, int v) { put(key, static_cast<std::int32_t>(v)); }
void PrefStore::setFloat(std::string_view key, float v) { put(key, v); }
void PrefStore::setString(std::string_view key, std::string_view v) { put(key, std::string(v)); }

void PrefStore::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

// ---- commit -----------------------------------------------------------------

bool PrefStore::writeChanges() {
    if (!run(begin_.get())) return false;
    for (const std::string& key : changed_) {
        const auto it = values_.find(key);
        // Keys and values are always bound, never put in the SQL text: names are typed by the player.
        if (it == values_.end()) {
            sqlite3_stmt* st = erase_.get();
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), nullptr);
            if (!run(st)) return false;
            continue;
        }
        sqlite3_stmt* st = upsert_.get();
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), nullptr);
        const Value& v = it->second;
        if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) {
            sqlite3_bind_int(st, 2, kInt);
            sqlite3_bind_int(st, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            sqlite3_bind_int(st, 2, kFloat);
            sqlite3_bind_double(st, 4, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_int(st, 2, kString);
            sqlite3_bind_text(st, 5, s.data(), static_cast<int>(s.size()), nullptr);
        }
        if (!run(st)) return false;
    }
    return run(end_.get());
}

bool PrefStore::commit() {
    if (changed_.empty()) return true;
    const std::string where = persistent_ ? "Saved progress file " + quoted(file_) : std::string("Saved progress");
    if (!db_) {
        if (!failing_) report(where + " cannot be written: the store is not open.");
        failing_ = true;
        return false;
    }
    if (!writeChanges()) {
        const std::string text = where + " could not be written (" + sqlite3_errmsg(db_.get()) +
                                 "); the changes are kept and written at the next commit.";
        if (sqlite3_get_autocommit(db_.get()) == 0) run(rollback_.get());
        if (!failing_ || text != message_)
            report(text);
        failing_ = true;
        return false;
    }
    changed_.clear();
    ++commitCount_;
    if (failing_) {
        failing_ = false;
        report(where + " is written again.");
    }
    return true;
}

// ---- the current store --------------------------------------------------------

PrefStore* PrefStore::current() { return g_current; }

int PrefStore::GetInt(std::string_view key) { return GetInt(key, 0); }
int PrefStore::GetInt(std::string_view key, int def) { return g_current ? g_current->getInt(key, def) : def; }
float PrefStore::GetFloat(std::string_view key) { return GetFloat(key, 0.0f); }
float PrefStore::GetFloat(std::string_view key, float def) {
    return g_current ? g_current->getFloat(key, def) : def;
}
std::string PrefStore::GetString(std::string_view key) { return g_current ? g_current->getString(key) : std::string(); }
bool PrefStore::HasKey(std::string_view key) { return g_current && g_current->hasKey(key); }

void PrefStore::SetInt(std::string_view key, int v) {
    if (g_current) g_current->setInt(key, v);
    else warnNoStore();
}
void PrefStore::SetFloat(std::string_view key, float v) {
    if (g_current) g_current->setFloat(key, v);
    else warnNoStore();
}
void PrefStore::SetString(std::string_view key, std::string_view v) {
    if (g_current) g_current->setString(key, v);
    else warnNoStore();
}
void PrefStore::DeleteKey(std::string_view key) {
    if (g_current) g_current->deleteKey(key);
    else warnNoStore();
}

fs::path PrefStore::defaultFile(const char* overrideDir) {
    auto given = [](const char* s) { return s != nullptr && *s != '\0'; };
    if (given(overrideDir)) return fs::path(overrideDir) / "progress.db";
    if (const char* env = std::getenv("COACHWAY_DATA_DIR"); given(env)) return fs::path(env) / "progress.db";
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); given(xdg) && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "coachway" / "progress.db";
    const char* home = std::getenv("HOME");
    return fs::path(given(home) ? home : ".") / ".local" / "share" / "coachway" / "progress.db";
}
