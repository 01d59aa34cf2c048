#include "state/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// flock does not reach across a browser's tabs: the page holds a browser lock for that (pre.js)
// and says here whether another tab of it has it.
EM_JS(int, coachway_tab_lock_held, (), { return Module.coachwayTabLock === 'held' ? 1 : 0; });
#endif

namespace fs = std::filesystem;

namespace {

// Locks of this process by lock file: a second open of the same file would be refused by
// flock (it locks per open file), so stores of one process share it.
std::map<std::string, std::weak_ptr<FolderLock>>& held() {
    static std::map<std::string, std::weak_ptr<FolderLock>> locks;
    return locks;
}

std::string keyFor(const fs::path& lockFile) {
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(lockFile.parent_path().empty() ? fs::path(".") : lockFile.parent_path(), ec);
    return ((ec ? lockFile.parent_path() : dir) / lockFile.filename()).string();
}

std::string startedNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[40];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return std::string(buf, n);
}

// What the holder wrote, as one short printable line.
std::string holderText(int fd) {
    char buf[128];
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string out;
    for (ssize_t i = 0; i < n; ++i) {
        const char c = buf[i];
        if (c == '\n') break;
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return out.empty() ? "its pid is not known" : out;
}

}  // namespace

fs::path FolderLock::lockFileFor(const fs::path& storeFile) {
    fs::path out = storeFile;
    out += ".lock";
    return out;
}

FolderLock::Result FolderLock::take(const fs::path& storeFile) {
    Result r;
#ifdef __EMSCRIPTEN__
    if (coachway_tab_lock_held() != 0) {
        r.outcome = Outcome::Held;
        r.holder = "another tab of this page";
        return r;
    }
#endif
    const fs::path file = lockFileFor(storeFile);
    const std::string key = keyFor(file);
    if (auto it = held().find(key); it != held().end()) {
        if (auto mine = it->second.lock()) {
            r.outcome = Outcome::Taken;
            r.lock = std::move(mine);
            return r;
        }
    }
    // Non-blocking, no links followed: a FIFO or a link planted in its place is refused.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    bool writable = true;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
    const int made = fd < 0 ? errno : 0;
    if (fd < 0 && (made == EACCES || made == EROFS || made == EPERM)) {
        // A folder that cannot be written may still hold the file: a lock needs no writing.
        writable = false;
        fd = open(file.c_str(), O_RDONLY | flags);
    }
    if (fd < 0) {
        r.why = std::strerror(made);
        return r;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        r.why = "\"" + file.string() + "\" is not a file";
        return r;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) {
            r.outcome = Outcome::Held;
            r.holder = holderText(fd);
        } else {
            r.why = std::strerror(e);
        }
        close(fd);
        return r;
    }
    if (writable) {
        const std::string text = "pid " + std::to_string(getpid()) + ", started " + startedNow() + "\n";
        // For people only: a copy that cannot write it still holds the lock. Written over
        // the old text, then cut to length, so a reader never finds it empty.
        if (pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
            [[maybe_unused]] const int cut = ftruncate(fd, static_cast<off_t>(text.size()));
        }
    }
    r.outcome = Outcome::Taken;
    r.lock = std::shared_ptr<FolderLock>(new FolderLock(fd, key));
    held()[key] = r.lock;
    return r;
}

FolderLock::~FolderLock() {
    // The text stays: the next holder overwrites it, and nothing decides by it.
    if (auto it = held().find(key_); it != held().end() && it->second.expired()) held().erase(it);
    close(fd_);
}
