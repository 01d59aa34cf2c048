#pragma once
// One running copy of the game per saved-progress folder.
//
// An OS lock (flock) on "<store file>.lock", held while this process has the folder open:
// the kernel lets it go when the process ends however it ends, so a crash never leaves
// it behind. The file's text (pid and start time) is only there to tell a second copy
// who has the folder; nothing reads it to decide anything.
#include <filesystem>
#include <memory>
#include <string>

class FolderLock {
public:
    enum class Outcome {
        Taken,        // this process holds the folder
        Held,         // another running process holds it (holder() says which)
        Unavailable,  // no lock can be had (the folder cannot be read or written); why() says why
    };
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        std::shared_ptr<FolderLock> lock;  // set when Taken
        std::string holder;                // Held: "pid 123, started 2027-01-03 20:28:14 UTC"
        std::string why;                   // Unavailable
    };
    // Every store of this process on the same file shares one lock.
    static Result take(const std::filesystem::path& storeFile);
    static std::filesystem::path lockFileFor(const std::filesystem::path& storeFile);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock(int fd, std::string key) : fd_(fd), key_(std::move(key)) {}
    int fd_;
    std::string key_;
};
