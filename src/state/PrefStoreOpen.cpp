// Opening the store file: what is found wrong with it, and what the player keeps.
#include <stdlib.h>

#include <algorithm>
#include <system_error>

#include "state/FolderLock.h"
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
        std::error_code ec;
        for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(withSuffix(dir_ / "progress.db", side), ec);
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
        notice_ = message_;
        openMemory();
        return;
    }

    FolderLock::Result lock = FolderLock::take(file_);
    if (lock.outcome == FolderLock::Outcome::Held) {
        openInUse(lock.holder);
        return;
    }
    lock_ = std::move(lock.lock);
    if (!lock_) {
        // Nothing is written without the lock: it is tried again with the writes.
        if (!openReadOnly("its lock file " + quoted(FolderLock::lockFileFor(file_)) + " cannot be made: " + lock.why))
            openMemory();
        return;
    }

    Attempt r = openFile();
    switch (r.outcome) {
        case Attempt::Ok:
            if (!r.note.empty()) report(r.note);
            foldUnsaved();
            return;
        case Attempt::Missing:
            report("Saved progress file " + quoted(file_) + " cannot be created (" + r.detail +
                   "); progress will not be saved this session.");
            notice_ = message_;
            openMemory();
            return;
        case Attempt::Unwritable:
            if (!openReadOnly(r.detail)) openMemory();
            else foldUnsaved();
            return;
        case Attempt::Damaged:
        case Attempt::NotAFile: break;
    }
    const std::string what = "Saved progress file " + quoted(file_) +
                             (r.outcome == Attempt::Damaged ? " was damaged (" : " could not be opened (") + r.detail +
                             ")";
    // What can still be read of it, from a private copy: the file itself is set aside as it is.
    ValueMap fromMain;
    if (r.outcome == Attempt::Damaged) {
        Snapshot snap;
        std::string why;
        if (snap.take(file_, why)) {
            int rc = SQLITE_OK;
            Db db = openDb(snap.file(), SQLITE_OPEN_READWRITE, rc);
            if (rc == SQLITE_OK) {
                Loaded l = prefsql::salvage(db.get(), r.detail);
                fromMain = std::move(l.values);
            }
        }
    }
    const fs::file_time_type mainWritten = newestWrite(file_);
    fs::path aside;
    std::string why;
    if (!moveAside(file_, aside, why)) {
        report(what + " and could not be moved aside (" + why +
               "); it is left untouched and progress will not be saved this session.");
        notice_ = message_;
        openMemory();
        return;
    }
    salvage(aside, what, fromMain, mainWritten);
}

void PrefStore::salvage(const fs::path& aside, const std::string& what, const ValueMap& fromMain,
                        fs::file_time_type mainWritten) {
    std::string text = what + " and was moved aside to " + quoted(aside) + "; ";
    // The last good copy, read as the store is: a row or a log row it cannot read costs
    // that row, and a copy damaged as a whole gives what can still be read of it.
    const fs::path copy = backupFile();
    const bool copyThere = isRegular(copy);
    Loaded fromCopy;
    fromCopy.outcome = Loaded::Failed;
    std::string copyAge;
    fs::file_time_type copyWritten = fs::file_time_type::min();
    if (copyThere) {
        int rc = SQLITE_OK;
        Db db = openDb(copy, SQLITE_OPEN_READONLY, rc);
        if (rc == SQLITE_OK) {
            fromCopy = load(db.get());
            if (fromCopy.outcome == Loaded::Damaged) fromCopy = prefsql::salvage(db.get(), fromCopy.detail);
        } else {
            fromCopy.detail = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        }
        if (fromCopy.outcome == Loaded::Failed && fromCopy.detail.empty()) fromCopy.detail = "it cannot be read";
        std::error_code ec;
        copyWritten = fs::last_write_time(copy, ec);
        copyAge = ec ? std::string("at a time not known") : ageOf(copyWritten);
    }
    const bool copySound = copyThere && fromCopy.outcome == Loaded::Ok && fromCopy.dropped.empty();
    fs::path copyAside;
    std::string copyWhy;
    if (copyThere && !copySound) {
        // Kept as it is: the copy taken at the next scene change or quit goes in its place.
        copyAside = unusedAsideName(copy);
        std::error_code ec;
        fs::copy_file(copy, copyAside, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            copyWhy = ec.message();
            copyAside.clear();
        }
    }
    // Per key, the value of the file written last; the damaged store was written last unless
    // its copy is newer.
    const bool mainNewer = !copyThere || mainWritten >= copyWritten;
    ValueMap merged = fromCopy.values;
    for (const auto& [key, v] : fromMain)
        if (mainNewer || merged.find(key) == merged.end()) merged.insert_or_assign(key, v);

    if (copySound) restoreBackup();  // else a fresh file, and the values go in below
    Attempt r = openFile();
    if (r.outcome != Attempt::Ok) {
        report(text + "a fresh file cannot be used either (" + r.detail +
               "), so the values still readable are kept for this session only and progress will not be saved.");
        notice_ = message_;
        openMemory();
        values_ = std::move(merged);
        return;
    }
    for (auto& [key, v] : merged) put(key, std::move(v));
    if (dirty()) writeFrame(false);

    if (copySound && fromMain.empty()) {
        text += "the last good copy, saved " + copyAge + ", was restored.";
    } else if (copySound) {
        text += "the " + valuesWord(fromMain.size()) + " still readable in it and the last good copy, saved " + copyAge +
                ", are kept (" + valuesWord(values_.size()) + ", the newer file's where both hold a key).";
    } else if (copyThere) {
        text += "the last good copy " + quoted(copy) + ", saved " + copyAge + ", is damaged too (";
        if (fromCopy.outcome != Loaded::Ok) text += fromCopy.detail;
        if (fromCopy.outcome != Loaded::Ok && !fromCopy.dropped.empty()) text += "; ";
        if (!fromCopy.dropped.empty())
            text += valuesWord(fromCopy.dropped.size()) + " in it cannot be read: " + namedKeys(fromCopy.dropped);
        text += ") and " + (copyAside.empty() ? "could not be copied aside (" + copyWhy + ")"
                                              : "is copied to " + quoted(copyAside)) + "; ";
        text += values_.empty() ? "nothing could be read from either, so starting with fresh progress."
                                : "every value still readable in either is kept (" + valuesWord(values_.size()) +
                                      ", the newer file's where both hold a key).";
    } else {
        text += fromMain.empty() ? "starting with fresh progress."
                                 : "there is no last good copy; the " + valuesWord(values_.size()) +
                                       " still readable in it are kept.";
    }
    report(text);
    foldUnsaved();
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
    dbError_.clear();
    dbCode_ = SQLITE_OK;
    if (!accept(std::move(db), l.hasTable, l.hasLog) ||
        !foldOpened(l.values, l.logKeys, l.logRows, l.badLogRows, copiedAside)) {
        if (dbError_.empty()) noteError();
        const std::string detail = dbError_;
        const int code = dbCode_;
        closeDb();
        return fail(code, detail);
    }
    values_ = std::move(l.values);
    dropped_ = std::move(l.dropped);
    return {Attempt::Ok, {}, note};
}

void PrefStore::noteError() {
    dbError_ = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    dbCode_ = db_ ? sqlite3_extended_errcode(db_.get()) : SQLITE_NOMEM;
}

bool PrefStore::accept(Db db, bool hasTable, bool hasLog) {
    db_ = std::move(db);
    if (!db_) return false;
    if (sqlite3_exec(db_.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // A file from before the frame log gets its table; nothing else in it changes.
    if (!hasTable || !hasLog) {
        const std::string sql = std::string("BEGIN IMMEDIATE; ") + (hasTable ? "" : kCreateTable) +
                                (hasTable ? "" : "; ") + (hasLog ? "" : kCreateLog) + "; COMMIT";
        if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            noteError();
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
    writeError_ = why;
    std::string text = where + "; your progress is read from it, and changes are kept and tried again while the "
                               "game runs. At quit you are told if any could not be written.";
    if (!dropped_.empty())
        text += " It holds " + droppedWord(dropped_) + " that cannot be read (keys " + namedKeys(dropped_) +
                "); they are left out.";
    report(text);
    notice_ = message_;
    return true;
}

void PrefStore::openInUse(const std::string& holder) {
    holder_ = holder;
    mode_ = Mode::InUse;
    const std::string where = folderName(true) + " is in use by another running copy of the game (" + holder + ")";
    // Read from a private copy: nothing of this copy touches the other's files.
    Snapshot snap;
    std::string why;
    Loaded l;
    l.outcome = Loaded::Failed;
    // The other copy may be writing while the copy is taken: a torn copy is taken again.
    for (int attempt = 0; attempt < 3 && l.outcome != Loaded::Ok; ++attempt) {
        if (!existsNoFollow(file_)) {
            l.outcome = Loaded::Ok;
        } else if (snap.take(file_, why)) {
            int rc = SQLITE_OK;
            Db db = openDb(snap.file(), SQLITE_OPEN_READWRITE, rc);
            if (rc == SQLITE_OK) l = load(db.get());
            else why = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        }
    }
    if (l.outcome == Loaded::Ok) {
        values_ = std::move(l.values);
        report(where + "; this copy plays without saving: your progress is read from it, and nothing you change "
                       "here is kept.");
    } else {
        report(where + "; this copy plays without saving, and its progress could not be read either (" +
               (l.detail.empty() ? why : l.detail) + "): it starts empty and nothing you change here is kept.");
    }
    notice_ = message_;
}

bool PrefStore::retryWrites() {
    if (!lock_) {
        FolderLock::Result lock = FolderLock::take(file_);
        if (lock.outcome == FolderLock::Outcome::Held) {
            // Another copy took the folder meanwhile: this one's values are older than its.
            closeDb();
            unsaved_.insert(changed_.begin(), changed_.end());
            changed_.clear();
            holder_ = lock.holder;
            mode_ = Mode::InUse;
            report(folderName(true) + " is now in use by another running copy of the game (" + holder_ +
                   "); this copy plays on without saving.");
            notice_ = message_;
            return false;
        }
        if (!lock.lock) return false;
        lock_ = std::move(lock.lock);
    }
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
