#pragma once
// Files and raw connections for the saved-progress tests.
#include <sqlite3.h>

#include "state/PrefKeys.h"
#include "state/PrefStore.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace storetest {

namespace fs = std::filesystem;

using TempDir = cwtest::TempDir;

// The int a store file (or its copy) holds for a key, read straight from the file.
inline std::optional<long long> storedInt(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<long long> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline fs::path plus(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// A second connection straight to the file, to look at it or lock it from outside.
class RawDb {
public:
    explicit RawDb(const fs::path& p) {
        sqlite3* raw = nullptr;
        sqlite3_open(p.c_str(), &raw);
        db_.reset(raw);
    }
    // Closing leaves the write-ahead log as it is, as a killed process would.
    void keepLogAtClose() { sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
    bool exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool exec(const std::string& sql) { return exec(sql.c_str()); }
    std::optional<long long> scalar(const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
        if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
        return sqlite3_column_int64(st.get(), 0);
    }

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close};
};

// The files a damaged store was set aside to (not their -wal/-shm companions).
inline std::vector<fs::path> setAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        const bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("progress.db.damaged-") && !side) out.push_back(e.path());
    }
    return out;
}

// "progress.db" in `dir` as a session left it at exit, having saved `cash` and, when
// given, the player's `name`.
inline fs::path savedStore(const TempDir& dir, int cash, const char* name = nullptr) {
    const fs::path file = dir.path() / "progress.db";
    PrefStore store(file);
    PrefStore::SetInt(Keys::TotalCash, cash);
    if (name) PrefStore::SetString(Keys::Name, name);
    return file;
}

// Runs `body` as a user that file permissions bind: in this process when it is not root,
// else in a child that drops to nobody (65534), since CI runs as root and a read-only
// folder does not stop root. The child's failures are printed and fail the test here.
inline void asUnprivileged(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        const bool dropped = setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
                             setresuid(65534, 65534, 65534) == 0;
        if (!dropped) {
            std::fprintf(stderr, "cannot become nobody\n");
            _exit(3);
        }
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case run as nobody failed (status " << status << ")";
}

// Files in a folder with their bytes, to see that nothing was written.
inline std::map<std::string, std::string> folderBytes(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = readBytes(e.path());
    return out;
}

}  // namespace storetest
