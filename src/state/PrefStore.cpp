#include "platform/BitCast.h"
#include "state/PrefStore.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <utility>

#include "state/FolderLock.h"
#include "state/PrefStoreSql.h"

namespace fs = std::filesystem;
using namespace prefsql;

namespace {

PrefStore* g_current = nullptr;
bool g_warnedNoStore = false;

// While the file is only readable, a write is tried again after this many commits
// (about half a second of frames): each try opens and checks the file.
constexpr int kRetryEvery = 30;
// At quit nothing waits for a later frame, so the last commit may wait this long.
constexpr int kQuitBusyMs = 500;

void warnNoStore() {
    if (g_warnedNoStore) return;
    g_warnedNoStore = true;
    std::cerr << "PrefStore: no saved-progress store is open; writes are dropped\n";
}

// Bitwise for floats, so -0.0 over 0.0 is a change and NaN over the same NaN is not.
bool sameValue(const PrefStore::Value& a, const PrefStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return cw::bitCast<std::uint32_t>(*fa) == cw::bitCast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

void PrefStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PrefStore::StmtFinalizer::operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }

PrefStore::PrefStore(fs::path file) : file_(std::move(file)) {
    open();
    becomeCurrent();
}

PrefStore::PrefStore(MemoryTag) {
    openMemory();
    becomeCurrent();
}

std::string PrefStore::folderName(bool startsSentence) const {
#ifdef __EMSCRIPTEN__
    std::string out = "this browser's saved progress";
#else
    std::string out = "saved progress folder " + quoted(file_.parent_path());
#endif
    if (startsSentence) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::unique_ptr<PrefStore> PrefStore::inMemory() { return std::unique_ptr<PrefStore>(new PrefStore(MemoryTag{})); }

PrefStore::~PrefStore() {
    busyMs_ = kQuitBusyMs;
    if (db_) sqlite3_busy_timeout(db_.get(), busyMs_);
    retryIn_ = 0;
    commit();
    if (mode_ == Mode::InUse && !unsaved_.empty()) {
        report("This copy of the game did not save " + std::to_string(unsaved_.size()) +
               (unsaved_.size() == 1 ? " changed value" : " changed values") + ": " + folderName() +
               " is in use by another running copy (" + holder_ + ").");
    } else if (dirty() && mode_ != Mode::Memory) {
        keepUnsaved();
    }
    backup();
    // Closed before the folder is let go: closing may still fold the log into the file.
    closeDb();
    lock_.reset();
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

void PrefStore::openMemory() {
    values_.clear();
    changed_.clear();
    changedInOrder_ = true;
    unfolded_.clear();
    logBytes_ = 0;
    logFloor_ = 0;
    mode_ = Mode::Memory;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK || sqlite3_exec(db_.get(), kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_.get(), kCreateLog, nullptr, nullptr, nullptr) != SQLITE_OK || !prepareStatements())
        closeDb();
}

void PrefStore::closeDb() {
    for (Stmt* st : {&begin_, &update_, &insert_, &erase_, &end_, &rollback_, &log_, &clearLog_}) st->reset();
    for (Stmt& st : updateMany_) st.reset();
    db_.reset();
}

bool PrefStore::prepareStatements() {
    int rc = SQLITE_OK;
    auto make = [&](Stmt& out, const char* sql) {
        if (rc == SQLITE_OK) out = prepare(db_.get(), sql, rc);
    };
    make(begin_, "BEGIN IMMEDIATE");
    // Most writes change a key that is already there: updating its row in place leaves the
    // key's index alone (a replace deletes and inserts both), and keeps the columns a later
    // version may have added.
    make(update_, "UPDATE prefs SET type = ?2, ivalue = ?3, fvalue = ?4, svalue = ?5 WHERE key = ?1");
    make(insert_, "INSERT INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5)");
    make(erase_, "DELETE FROM prefs WHERE key = ?1");
    make(end_, "COMMIT");
    make(rollback_, "ROLLBACK");
    make(log_, "INSERT INTO prefs_log(changes) VALUES(?1)");
    make(clearLog_, "DELETE FROM prefs_log WHERE seq > ?1");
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
    const auto it = values_.lower_bound(key);
    if (it != values_.end() && it->first == key) {
        if (sameValue(it->second, v)) return;
        it->second = std::move(v);
    } else {
        values_.emplace_hint(it, std::string(key), std::move(v));
    }
    markChanged(key);
}

// Appended, no search: a frame's keys are put in order (and duplicates dropped) once, by
// settleChanged() at its commit.
void PrefStore::markChanged(std::string_view key) {
    if (!changed_.empty()) {
        const int order = std::string_view(changed_.back()).compare(key);
        if (order == 0) return;
        if (order > 0) changedInOrder_ = false;
    }
    changed_.emplace_back(key);
}

void PrefStore::settleChanged() {
    if (changedInOrder_) return;
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    changedInOrder_ = true;
}

// Both sorted: one walk, not a search per key.
void PrefStore::markUnfolded() {
    auto at = unfolded_.begin();
    for (const std::string& key : changed_) {
        while (at != unfolded_.end() && *at < key) ++at;
        if (at == unfolded_.end() || key < *at) at = unfolded_.insert(at, key);
        ++at;
    }
}

void PrefStore::setInt(std::string_view key, int v) { put(key, static_cast<std::int32_t>(v)); }
void PrefStore::setFloat(std::string_view key, float v) { put(key, v); }
void PrefStore::setString(std::string_view key, std::string_view v) { put(key, std::string(v)); }

void PrefStore::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    markChanged(key);
}

// ---- commit -----------------------------------------------------------------

namespace {

// Binds one row (key, type and its value) at parameters `first` to `first + 4`.
void bindRow(sqlite3_stmt* st, int first, const std::string& key, const PrefStore::Value& v) {
    sqlite3_bind_text(st, first, key.data(), static_cast<int>(key.size()), nullptr);
    if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) {
        sqlite3_bind_int(st, first + 1, kInt);
        sqlite3_bind_int(st, first + 2, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(st, first + 1, kFloat);
        sqlite3_bind_double(st, first + 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(v);
        sqlite3_bind_int(st, first + 1, kString);
        sqlite3_bind_text(st, first + 4, s.data(), static_cast<int>(s.size()), nullptr);
    }
}

}  // namespace

bool PrefStore::writeRow(sqlite3_stmt* st, const std::string& key, const Value& v) {
    bindRow(st, 1, key, v);
    return run(st);
}

sqlite3_stmt* PrefStore::updateMany(std::size_t rows) {
    const auto slot = static_cast<std::size_t>(std::countr_zero(rows));
    Stmt& st = updateMany_[slot];
    if (!st) {
        std::string sql = "UPDATE prefs SET type = v.column2, ivalue = v.column3, fvalue = v.column4, svalue = v.column5 FROM (VALUES ";
        for (std::size_t i = 0; i < rows; ++i) sql += i ? ", (?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?)";
        sql += ") AS v WHERE prefs.key = v.column1";
        int rc = SQLITE_OK;
        st = prepare(db_.get(), sql.c_str(), rc);
        if (rc != SQLITE_OK) return nullptr;
    }
    return st.get();
}

template <class Keys>
bool PrefStore::writeRows(const Keys& keys, const ValueMap& values) {
    // Rows that are there already are updated many to a statement: a statement costs more
    // than a row. A chunk that finds a key missing is written again row by row.
    std::vector<std::pair<const std::string*, const Value*>> rows;
    rows.reserve(keys.size());
    for (const std::string& key : keys) {
        const auto it = values.find(key);
        // Keys and values are always bound, never put in the SQL text: names are typed by the player.
        if (it == values.end()) {
            sqlite3_stmt* st = erase_.get();
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), nullptr);
            if (!run(st)) return false;
            continue;
        }
        rows.emplace_back(&key, &it->second);
    }
    for (std::size_t done = 0; done < rows.size();) {
        const std::size_t n = std::bit_floor(std::min<std::size_t>(rows.size() - done, kRowsPerStatement));
        if (n == 1) {
            // One row: the plain statement skips the join, a few microseconds of every small frame.
            const auto& [key, v] = rows[done++];
            if (!writeRow(update_.get(), *key, *v)) return false;
            if (sqlite3_changes(db_.get()) == 0 && !writeRow(insert_.get(), *key, *v)) return false;
            continue;
        }
        sqlite3_stmt* st = updateMany(n);
        if (st == nullptr) return false;
        for (std::size_t i = 0; i < n; ++i) bindRow(st, static_cast<int>(5 * i + 1), *rows[done + i].first, *rows[done + i].second);
        if (!run(st)) return false;
        if (static_cast<std::size_t>(sqlite3_changes(db_.get())) < n) {
            for (std::size_t i = done; i < done + n; ++i) {
                if (!writeRow(update_.get(), *rows[i].first, *rows[i].second)) return false;
                if (sqlite3_changes(db_.get()) == 0 && !writeRow(insert_.get(), *rows[i].first, *rows[i].second)) return false;
            }
        }
        done += n;
    }
    return true;
}

// A row costs SQLite about a microsecond to write, a frame's log row about the same
// whatever it holds: a frame of many changes is one log row, and the rows are written once
// per scene (or per 256 KB of log) however many frames changed them.
bool PrefStore::writeChanges(bool fold) {
    settleChanged();
    fold = fold || logBytes_ >= kFoldLogBytes;
    const bool inPlace = !fold && changed_.size() <= kRowsInPlace &&
                         std::none_of(changed_.begin(), changed_.end(), [&](const std::string& k) { return unfolded_.count(k) != 0; });
    if (!run(begin_.get())) return false;
    if (fold) {
        // Kept even if this fails: the keys' values are written by whichever fold succeeds.
        markUnfolded();
        if (!writeRows(unfolded_, values_)) return false;
        sqlite3_bind_int64(clearLog_.get(), 1, logFloor_);
        if (!run(clearLog_.get())) return false;
    } else if (inPlace) {
        if (!writeRows(changed_, values_)) return false;
    } else {
        logRow_.clear();
        std::string_view prev;
        for (const std::string& key : changed_) {
            appendChange(logRow_, prev, key, find(key));
            prev = key;
        }
        sqlite3_bind_blob(log_.get(), 1, logRow_.data(), static_cast<int>(logRow_.size()), nullptr);
        if (!run(log_.get())) return false;
    }
    if (!run(end_.get())) return false;
    if (fold) {
        unfolded_.clear();
        logBytes_ = 0;
    } else if (!inPlace) {
        markUnfolded();
        logBytes_ += logRow_.size();
    }
    changed_.clear();
    ++commitCount_;
    return true;
}

bool PrefStore::foldOpened(const ValueMap& values, const KeySet& keys, const std::vector<long long>& rows,
                           const std::vector<long long>& badRows, bool dropBad) {
    unfolded_.clear();
    logBytes_ = 0;
    logFloor_ = 0;
    if (rows.empty() && (badRows.empty() || !dropBad)) {
        if (!badRows.empty()) logFloor_ = *std::max_element(badRows.begin(), badRows.end());
        return true;
    }
    if (!run(begin_.get())) return false;
    bool ok = writeRows(keys, values);
    if (ok && (dropBad || badRows.empty())) {
        ok = sqlite3_exec(db_.get(), "DELETE FROM prefs_log", nullptr, nullptr, nullptr) == SQLITE_OK;
    } else if (ok) {
        // Unreadable rows that could not be copied aside stay as they are; they are older
        // than anything written from now on.
        int rc = SQLITE_OK;
        Stmt del = prepare(db_.get(), "DELETE FROM prefs_log WHERE seq = ?1", rc);
        ok = rc == SQLITE_OK;
        for (std::size_t i = 0; ok && i < rows.size(); ++i) {
            sqlite3_bind_int64(del.get(), 1, rows[i]);
            ok = run(del.get());
        }
    }
    if (ok) ok = run(end_.get());
    if (!ok) {
        noteError();
        if (sqlite3_get_autocommit(db_.get()) == 0) run(rollback_.get());
        return false;
    }
    if (!dropBad && !badRows.empty()) logFloor_ = *std::max_element(badRows.begin(), badRows.end());
    return true;
}

bool PrefStore::commit() {
    if (changed_.empty()) return true;
    settleChanged();  // bounded by the keys, however long writes stay pending
    if (mode_ == Mode::InUse) {
        // The folder is another copy's: counted for the message at quit, never written.
        unsaved_.insert(changed_.begin(), changed_.end());
        changed_.clear();
        return false;
    }
    if (mode_ == Mode::ReadOnly) {
        // Said once when the store was opened; no message per try.
        if (retryIn_ > 0) {
            --retryIn_;
            return false;
        }
        if (!retryWrites()) {
            retryIn_ = kRetryEvery;
            failing_ = true;
            return false;
        }
    }
    return writeFrame(false);
}

bool PrefStore::writeFrame(bool fold) {
    auto where = [&] {
        return persistent() ? "Saved progress file " + quoted(file_) : std::string("Saved progress");
    };
    if (!db_) {
        if (!failing_) report(where() + " cannot be written: the store is not open.");
        writeError_ = "the store is not open";
        failing_ = true;
        return false;
    }
    if (!writeChanges(fold)) {
        // Read before the rollback, which would leave "not an error" in its place.
        writeError_ = sqlite3_errmsg(db_.get());
        const std::string text = where() + " could not be written (" + writeError_ +
                                 "); the changes are kept and tried again with the next frames.";
        if (sqlite3_get_autocommit(db_.get()) == 0) run(rollback_.get());
        if (!failing_ || text != message_)
            report(text);
        failing_ = true;
        return false;
    }
    if (failing_) {
        failing_ = false;
        notice_.clear();
        report(where() + " is written again.");
    }
    if (unsavedPending_ && changed_.empty()) {
        // What the last session left beside the file is in it now.
        std::error_code ec;
        fs::remove(unsavedFile(), ec);
        unsavedPending_ = false;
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
