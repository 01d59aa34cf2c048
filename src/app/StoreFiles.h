#pragma once
// Starting from fresh saved progress: removes the store file (and the side files
// SQLite keeps next to it, which belong to it) and nothing else.
#include <filesystem>
#include <string>

namespace cw::app {

// The store file must sit directly inside `dataDir`; a directory or a special file
// in its place is refused. A missing file is fine. False with a message on refusal.
bool removeStoreFile(const std::filesystem::path& storeFile, const std::filesystem::path& dataDir,
                     std::string& message);

} // namespace cw::app
