#pragma once
// The store's files as the app handles them: starting from fresh saved progress, and
// the last good copy kept at scene changes.
#include <filesystem>
#include <string>

class PrefStore;

namespace cw {
class World;
}

namespace cw::app {

// Refreshes the store's last good copy in each frame that entered a new scene; run at
// the end of every frame, after the commit.
class BackupAtSceneChange {
public:
    void endOfFrame(World& world, PrefStore& store);

private:
    int seenLoads_ = 0;
};

// The end of every frame of a long play (the window, the soak): what changed is written,
// the last good copy kept, and the lists of calls the services keep for tests are
// forgotten, so memory stays flat however long the play.
class LongPlayFrameEnd {
public:
    void operator()(World& world, PrefStore& store);

private:
    BackupAtSceneChange backups_;
};

// Removes the store file, the side files SQLite keeps next to it, its last good copy and the
// changes kept for the next start, which belong to it, and nothing else; never while another
// running copy holds the folder. The store file must sit directly inside `dataDir`; a directory or a special file
// in its place is refused. A missing file is fine. False with a message on refusal.
bool removeStoreFile(const std::filesystem::path& storeFile, const std::filesystem::path& dataDir,
                     std::string& message);

} // namespace cw::app
