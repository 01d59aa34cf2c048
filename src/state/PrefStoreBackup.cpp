// The last good copy of the store, and putting it back when the store is found damaged.
#include <system_error>

#include "state/PrefStore.h"
#include "state/PrefStoreSql.h"

namespace fs = std::filesystem;
using namespace prefsql;

fs::path PrefStore::backupFileFor(const fs::path& file) { return withSuffix(file, ".backup"); }

bool PrefStore::backup() {
    if (mode_ != Mode::Writable || !db_) return false;
    // The frame log goes into the rows first. Should that fail (another program's lock), the
    // copy holds the log and reads the same.
    if (!unfolded_.empty()) writeFrame(true);
    if (backedUp_ && backedUpAt_ == commitCount_) return true;
    // The scene change is the moment to fold a long log in: the frame has time for the sync.
    if (logPages_ >= kFoldLogPages) {
        sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        logPages_ = 0;
    }
    const fs::path target = backupFile();
    const fs::path fresh = withSuffix(target, "-new");
    std::error_code ec;
    fs::remove(fresh, ec);
    std::string why;
    {
        int rc = SQLITE_OK;
        Db dest = openDb(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
        if (dest) sqlite3_db_config(dest.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (rc == SQLITE_OK) {
            // The copy is one self-contained file: a plain rollback journal, no log beside it.
            sqlite3_backup* b = sqlite3_backup_init(dest.get(), "main", db_.get(), "main");
            if (b != nullptr) {
                rc = sqlite3_backup_step(b, -1);
                const int done = sqlite3_backup_finish(b);
                if (rc == SQLITE_DONE) rc = done;
            } else {
                rc = sqlite3_errcode(dest.get());
            }
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(dest.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) why = dest ? sqlite3_errmsg(dest.get()) : sqlite3_errstr(rc);
    }
    if (why.empty()) {
        fs::rename(fresh, target, ec);
        if (ec) why = ec.message();
    }
    if (!why.empty()) {
        fs::remove(fresh, ec);
        if (!backupFailing_)
            report("Saved progress file " + quoted(file_) + " could not be backed up to " + quoted(target) + " (" +
                   why + "); play goes on, and the copy is tried again at the next scene change.");
        backupFailing_ = true;
        return false;
    }
    backupFailing_ = false;
    backedUp_ = true;
    backedUpAt_ = commitCount_;
    return true;
}

// The copy has been read and found sound.
bool PrefStore::restoreBackup() {
    // Copied beside the store and renamed into place, so a crash leaves the copy or nothing.
    const fs::path part = withSuffix(file_, ".restoring");
    std::error_code ec;
    fs::copy_file(backupFile(), part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, file_, ec);
    if (ec) {
        fs::remove(part, ec);
        return false;
    }
    return true;
}
