// Opening the store file: what is found wrong with it, and what the player keeps.
#include <stdlib.h>

#include <algorithm>
#include <system_error>

#include "state/PrefStore.h"
#include "state/PrefStoreSql.h"

namespace fs = std::filesystem;
using namespace prefsql;

namespace {

// Only while opening: another copy of the game may hold the lock for a moment.
constexpr int kOpenBusyMs = 100;
// About 16 MB of log: a sync in a frame at most every few thousand changed frames.
constexpr int kLongLogPages = 4000;
// Messages name at most this many dropped keys.
constexpr std::size_t kKeysNamed = 8;

fs::path unusedAsideName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".damaged-" + utcStamp());
    fs::path aside = base;
    for (int n = 2; existsNoFollow(aside) || existsNoFollow(withSuffix(aside, "-wal")); ++n)
        aside = withSuffix(base, "-" + std::to_string(n));
    return aside;
}

// Renames the file and SQLite's side files, as they are (a stale write-ahead log next to
// a fresh file would be replayed into it), to an unused "damaged" name.
bool moveAside(const fs::path& file, fs::path& aside, std::string& why) {
    aside = unusedAsideName(file);
    std::error_code ec;
    for (const char* side : kSideFiles) {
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

bool isRegular(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

// Copies the file and its log, byte for byte, to `to` (which gets the same side names).
bool copyWithLog(const fs::path& file, const fs::path& to, std::string& why) {
    std::error_code ec;
    fs::copy_file(file, to, fs::copy_options::overwrite_existing, ec);
    for (const char* side : {"-wal", "-journal"}) {
        if (ec) break;
        if (isRegular(withSuffix(file, side)))
            fs::copy_file(withSuffix(file, side), withSuffix(to, side), fs::copy_options::overwrite_existing, ec);
    }
    if (ec) why = ec.message();
    return !ec;
}

std::string namedKeys(const std::vector<std::string>& keys) {
    std::string out;
    for (std::size_t i = 0; i < keys.size() && i < kKeysNamed; ++i) out += (i ? ", " : "") + keys[i];
    if (keys.size() > kKeysNamed) out += " and " + std::to_string(keys.size() - kKeysNamed) + " more";
    return out;
}

std::string valuesWord(std::size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

// What was dropped: keys, and log rows that each held a frame's changes.
std::string droppedWord(const std::vector<std::string>& dropped) {
    const auto frames = static_cast<std::size_t>(std::count_if(dropped.begin(), dropped.end(), [](const std::string& k) {
        return k.starts_with("(the changes of one frame");
    }));
    const std::string f = std::to_string(frames) + (frames == 1 ? " frame of changes" : " frames of changes");
    if (frames == 0) return valuesWord(dropped.size());
    return frames == dropped.size() ? f : valuesWord(dropped.size() - frames) + " and " + f;
}

// A private copy of the file, for reading it without touching it or its locks.
class Snapshot {
public:
    Snapshot() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "coachway-store-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    }
    ~Snapshot() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    // SQLite, opening the copy, rolls back a transaction the other program left half-done.
    bool take(const fs::path& file, std::string& why) {
        if (dir_.empty()) {
            why = "no folder for a private copy";
            return false;
        }
        return copyWithLog(file, dir_ / "progress.db", why);
    }
    fs::path file() const { return dir_ / "progress.db"; }

private:
    fs::path dir_;
};

}  // namespace

struct PrefStore::Attempt {
    // Damaged and NotAFile are moved aside; Unwritable is read; Missing cannot be made.
    enum Outcome { Ok, Damaged, NotAFile, Unwritable, Missing } outcome = Ok;
    std::string detail;
    std::string note;  // said when the store opened with rows dropped
};

void PrefStore::open() {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (ec) {
        report("Saved progress folder " + quoted(file_.parent_path()) + " cannot be created (" + ec.message() +
               "); progress will not be saved this session.");
        openMemory();
        return;
    }

    Attempt r = openFile();
    switch (r.outcome) {
        case Attempt::Ok:
            if (!r.note.empty()) report(r.note);
            return;
        case Attempt::Missing:
            report("Saved progress file " + quoted(file_) + " cannot be created (" + r.detail +
                   "); progress will not be saved this session.");
            openMemory();
            return;
        case Attempt::Unwritable:
            if (!openReadOnly(r.detail)) openMemory();
            return;
        case Attempt::Damaged:
        case Attempt::NotAFile: break;
    }
    const std::string what = "Saved progress file " + quoted(file_) +
                             (r.outcome == Attempt::Damaged ? " was damaged (" : " could not be opened (") + r.detail +
                             ")";
    fs::path aside;
    std::string why;
    if (!moveAside(file_, aside, why)) {
        report(what + " and could not be moved aside (" + why +
               "); it is left untouched and progress will not be saved this session.");
        openMemory();
        return;
    }
    std::string age;
    const bool restored = restoreBackup(age);
    r = openFile();
    if (r.outcome == Attempt::Ok) {
        report(what + " and was moved aside to " + quoted(aside) + "; " +
               (restored ? "the last good copy, saved " + age + ", was restored." : "starting with fresh progress."));
        return;
    }
    report(what + " and was moved aside to " + quoted(aside) + "; a fresh file cannot be used either (" + r.detail +
           "), so progress will not be saved this session.");
    openMemory();
}

PrefStore::Attempt PrefStore::openFile() {
    values_.clear();
    changed_.clear();
    changedInOrder_ = true;
    dropped_.clear();
    int rc = SQLITE_OK;
    Db db = openDb(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    // Damaged content, or a path that is no file: set it aside. A file we cannot write
    // (busy, read-only, full, a side file in the way) says nothing against its content.
    auto fail = [&](int code, std::string detail) -> Attempt {
        if (detail.empty()) detail = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code);
        const int p = primary(code);
        if (p == SQLITE_NOTADB || p == SQLITE_CORRUPT || p == SQLITE_FORMAT) return {Attempt::Damaged, detail, {}};
        if (!existsNoFollow(file_)) return {Attempt::Missing, detail, {}};
        if (!isRegular(file_)) return {Attempt::NotAFile, detail, {}};
        for (const char* side : kSideFiles)
            if (existsNoFollow(withSuffix(file_, side)) && !isRegular(withSuffix(file_, side)))
                return {Attempt::Unwritable, quoted(withSuffix(file_, side)) + " is in the way: it is not a file", {}};
        return {Attempt::Unwritable, detail, {}};
    };
    if (rc != SQLITE_OK) return fail(rc, {});
    sqlite3_busy_timeout(db.get(), kOpenBusyMs);
    // The integrity check opens the temp database; kept on disk it would be set up and
    // torn down again in every later transaction, ten times the cost of a commit.
    rc = sqlite3_exec(db.get(), "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, {});

    // Everything up to the copy aside only reads, so the copy has the bytes the file had.
    Loaded l = load(db.get());
    if (l.outcome == Loaded::Damaged) return {Attempt::Damaged, l.detail, {}};
    if (l.outcome == Loaded::Failed) return fail(l.code, l.detail);
    std::string note;
    bool copiedAside = false;
    if (!l.dropped.empty()) {
        note = "Saved progress file " + quoted(file_) + " held " + droppedWord(l.dropped) +
               " that cannot be read (keys " + namedKeys(l.dropped) + "); they were dropped and the other " +
               valuesWord(l.values.size()) + " kept. ";
        const fs::path aside = unusedAsideName(file_);
        std::string why;
        if (!copyWithLog(file_, aside, why)) {
            note += "The file as it was could not be copied aside (" + why + "), so the rows stay in it.";
        } else {
            note += "The file as it was is copied to " + quoted(aside) + ".";
            copiedAside = true;
            if (!deleteDropped(db.get(), l)) return fail(sqlite3_errcode(db.get()), {});
        }
    }

    // WAL with synchronous=NORMAL: a commit is in the log before it returns, so a killed
    // process keeps every committed frame; only power loss could drop the last ones.
    {
        Stmt st = prepare(db.get(), "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) return fail(rc, {});
        rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW) return fail(rc, {});
    }
    if (!accept(std::move(db), l.hasTable, l.hasLog) ||
        !foldOpened(l.values, l.logKeys, l.logRows, l.badLogRows, copiedAside)) {
        const std::string detail = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
        const int code = db_ ? sqlite3_errcode(db_.get()) : SQLITE_NOMEM;
        closeDb();
        return fail(code, detail);
    }
    values_ = std::move(l.values);
    dropped_ = std::move(l.dropped);
    return {Attempt::Ok, {}, note};
}

bool PrefStore::accept(Db db, bool hasTable, bool hasLog) {
    db_ = std::move(db);
    if (sqlite3_exec(db_.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // A file from before the frame log gets its table; nothing else in it changes.
    if (!hasTable || !hasLog) {
        const std::string sql = std::string("BEGIN IMMEDIATE; ") + (hasTable ? "" : kCreateTable) +
                                (hasTable ? "" : "; ") + (hasLog ? "" : kCreateLog) + "; COMMIT";
        if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (!prepareStatements()) return false;
    // Accepted: closing may fold the log into the file again, and a frame never waits.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Folding the log into the file syncs it: done at scene changes with the backup, and
    // in a frame only when the log has grown long (SQLite would do it every 1,000 pages).
    logPages_ = 0;
    sqlite3_wal_hook(db_.get(), [](void* self, sqlite3* conn, const char* name, int pages) {
        static_cast<PrefStore*>(self)->logPages_ = pages;
        if (pages >= kLongLogPages) sqlite3_wal_checkpoint_v2(conn, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }, this);
    sqlite3_busy_timeout(db_.get(), busyMs_);
    mode_ = Mode::Writable;
    return true;
}

bool PrefStore::openReadOnly(const std::string& why) {
    const std::string where = "Saved progress file " + quoted(file_) + " cannot be written (" + why + ")";
    Snapshot snap;
    std::string copyWhy;
    Loaded l;
    if (!snap.take(file_, copyWhy)) {
        l.outcome = Loaded::Failed;
        l.detail = copyWhy;
    } else {
        int rc = SQLITE_OK;
        Db db = openDb(snap.file(), SQLITE_OPEN_READWRITE, rc);
        if (rc != SQLITE_OK) {
            l.outcome = Loaded::Failed;
            l.detail = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        } else {
            l = load(db.get());
        }
    }
    if (l.outcome != Loaded::Ok) {
        report(where + (l.outcome == Loaded::Damaged ? " and is damaged (" : " nor read (") + l.detail +
               "); it is left untouched and progress will not be saved this session.");
        return false;
    }
    values_ = std::move(l.values);
    dropped_ = std::move(l.dropped);
    mode_ = Mode::ReadOnly;
    retryIn_ = 0;
    std::string text = where + "; your progress is read from it, and changes are kept and written as soon as it can be.";
    if (!dropped_.empty())
        text += " It holds " + droppedWord(dropped_) + " that cannot be read (keys " + namedKeys(dropped_) +
                "); they are left out.";
    report(text);
    return true;
}

bool PrefStore::retryWrites() {
    int rc = SQLITE_OK;
    Db db = openDb(file_, SQLITE_OPEN_READWRITE, rc);
    if (rc != SQLITE_OK) return false;
    sqlite3_busy_timeout(db.get(), busyMs_);
    sqlite3_exec(db.get(), "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    // Checked again before anything is written into it; this session's values stay.
    const Loaded l = load(db.get());
    if (l.outcome != Loaded::Ok) return false;
    Stmt st = prepare(db.get(), "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK || sqlite3_step(st.get()) != SQLITE_ROW) return false;
    st.reset();
    // The file's own log goes into its rows; this session's values stay as they are.
    if (!accept(std::move(db), l.hasTable, l.hasLog) ||
        !foldOpened(l.values, l.logKeys, l.logRows, l.badLogRows, false)) {
        closeDb();
        mode_ = Mode::ReadOnly;
        return false;
    }
    return true;
}
