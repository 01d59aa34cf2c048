#include "app/StoreFiles.h"

#include <system_error>
#include <vector>

#include "platform/World.h"
#include "state/FolderLock.h"
#include "state/PrefStore.h"

namespace cw::app {

namespace fs = std::filesystem;

namespace {

// Missing is fine; a link is removed itself, never what it points to.
bool removable(const fs::path& file, std::string& message) {
    std::error_code ec;
    fs::file_type t = fs::symlink_status(file, ec).type();
    if (t == fs::file_type::not_found || t == fs::file_type::regular || t == fs::file_type::symlink) return true;
    message = "refusing to remove " + file.string() + ": it is not a file";
    return false;
}

fs::path resolved(const fs::path& p, std::error_code& ec) {
    fs::path c = fs::weakly_canonical(p.empty() ? fs::path(".") : p, ec);
    if (!c.has_filename()) c = c.parent_path();  // "dir/" and "dir" are the same folder
    return c;
}

bool removeOne(const fs::path& file, std::string& message) {
    std::error_code ec;
    if (!fs::remove(file, ec) && ec) {
        message = "cannot remove " + file.string() + " (" + ec.message() + ")";
        return false;
    }
    return true;
}

} // namespace

void BackupAtSceneChange::endOfFrame(World& world, PrefStore& store) {
    const int loads = world.scenes().sceneLoads();
    if (loads == seenLoads_) return;
    seenLoads_ = loads;
    store.backup();
}

void LongPlayFrameEnd::operator()(World& world, PrefStore& store) {
    if (store.dirty()) store.commit();
    backups_.endOfFrame(world, store);
    Services& s = world.services();
    s.audio.plays.clear();
    s.audio.pauses.clear();
    s.audio.stops.clear();
    s.ads.calls.clear();
    s.analytics.events.clear();
    s.app.openedUrls.clear();
    world.scenes().forgetRequests();
}

bool removeStoreFile(const fs::path& storeFile, const fs::path& dataDir, std::string& message) {
    std::error_code ec;
    fs::path dir = resolved(dataDir, ec);
    fs::path parent = ec ? fs::path{} : resolved(storeFile.parent_path(), ec);
    if (ec || dir.empty() || parent != dir || !storeFile.has_filename() || storeFile.filename() == ".." ||
        storeFile.filename() == ".") {
        message = "refusing to remove " + storeFile.string() + ": it is not inside the data folder " + dataDir.string();
        return false;
    }
    // Another running copy's progress is never removed under it; the lock file itself stays,
    // or a third copy could lock a new one beside the holder's.
    FolderLock::Result lock = FolderLock::take(storeFile);
    if (lock.outcome == FolderLock::Outcome::Held) {
        message = "refusing to remove " + storeFile.string() + ": the folder " + dataDir.string() +
                  " is in use by another running copy of the game (" + lock.holder + ")";
        return false;
    }
    // Side files (and the last good copy and the changes kept for the next start, which would
    // otherwise come back) go first: a stale write-ahead log next to a fresh file would be
    // replayed into it.
    std::vector<fs::path> files;
    for (const char* side : {"-wal", "-shm", "-journal", ".backup", ".unsaved"}) {
        fs::path f = storeFile;
        f += side;
        files.push_back(f);
    }
    files.push_back(storeFile);
    for (auto& f : files)
        if (!removable(f, message)) return false;
    for (auto& f : files)
        if (!removeOne(f, message)) return false;
    return true;
}

} // namespace cw::app
