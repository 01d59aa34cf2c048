// The last good copy of the store, and putting it back when the store is found damaged.
#include <chrono>
#include <ctime>
#include <system_error>

#include "state/PrefStore.h"
#include "state/PrefStoreSql.h"

namespace fs = std::filesystem;
using namespace prefsql;

namespace {

std::string plural(long long n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

// "12 minutes ago (2026-12-24 17:01 UTC)"
std::string ageOf(fs::file_time_type written) {
    using namespace std::chrono;
    // Through now() on both clocks: not every library has file_clock::to_sys.
    const auto when = time_point_cast<seconds>(system_clock::now() + duration_cast<system_clock::duration>(
                                                                          written - fs::file_time_type::clock::now()));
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

}  // namespace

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

bool PrefStore::restoreBackup(std::string& age) {
    const fs::path copy = backupFile();
    std::error_code ec;
    if (fs::symlink_status(copy, ec).type() != fs::file_type::regular) return false;
    {
        int rc = SQLITE_OK;
        Db db = openDb(copy, SQLITE_OPEN_READONLY, rc);
        if (rc != SQLITE_OK) return false;
        const Loaded l = load(db.get());
        if (l.outcome != Loaded::Ok || !l.dropped.empty()) return false;
    }
    const fs::file_time_type written = fs::last_write_time(copy, ec);
    if (ec) return false;
    // Copied beside the store and renamed into place, so a crash leaves the copy or nothing.
    const fs::path part = withSuffix(file_, ".restoring");
    fs::copy_file(copy, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, file_, ec);
    if (ec) {
        fs::remove(part, ec);
        return false;
    }
    age = ageOf(written);
    return true;
}
