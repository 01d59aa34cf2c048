#pragma once
// Saved progress: typed values by key in one SQLite file.
//
// Reads and writes go to an in-memory copy, so a write is seen by the very next read.
// The world calls commit() at the end of every frame and at quit; it writes every
// change since the last commit in one transaction, so a crash loses at most the frame
// under way and the file is never half-written.
//
// Scripts use the static functions, which act on the current store.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

class PrefStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Opens (creating it and its folders if needed) the store file. A file that cannot
    // be opened or is damaged is moved aside to "<file>.damaged-<UTC time>" (never
    // overwritten or deleted), lastMessage() and stderr say so, and the store starts
    // empty on a fresh file.
    explicit PrefStore(std::filesystem::path file);
    // A store that lives and dies with the process.
    static std::unique_ptr<PrefStore> inMemory();
    // Commits what is pending.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    PrefStore(PrefStore&&) = delete;
    PrefStore& operator=(PrefStore&&) = delete;

    // The store the static functions use: the most recently constructed one still alive.
    static PrefStore* current();

    // Absent key, or a key holding another type: the default.
    static int GetInt(std::string_view key);
    static int GetInt(std::string_view key, int def);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float def);
    static std::string GetString(std::string_view key);
    static void SetInt(std::string_view key, int v);
    static void SetFloat(std::string_view key, float v);
    static void SetString(std::string_view key, std::string_view v);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // Writes every change since the last commit in one transaction; nothing to write,
    // no transaction. On failure returns false, sets lastMessage() and keeps the changes
    // pending for the next commit.
    bool commit();
    bool dirty() const { return !changed_.empty(); }
    // Transactions written so far.
    std::uint64_t commitCount() const { return commitCount_; }
    // False when the file could not be used at all and this session's progress lives
    // in memory only (lastMessage() says why).
    bool persistent() const { return persistent_; }
    const std::string& lastMessage() const { return message_; }
    const std::filesystem::path& file() const { return file_; }

    // overrideDir (from --data-dir): used when non-empty; otherwise $COACHWAY_DATA_DIR,
    // then $XDG_DATA_HOME/coachway, then ~/.local/share/coachway. File "progress.db".
    static std::filesystem::path defaultFile(const char* overrideDir);

    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* st) const;
    };

private:
    struct MemoryTag {};
    explicit PrefStore(MemoryTag);

    struct OpenResult;
    void open();
    OpenResult openFile();
    void openMemory();
    bool prepareStatements();
    void closeDb();
    void becomeCurrent();
    void report(std::string text);
    void put(std::string_view key, Value v);
    const Value* find(std::string_view key) const;
    bool writeChanges();

    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> changed_;  // written or deleted since the last commit
    // Declared after db_ so they are finalized before it closes.
    Db db_;
    Stmt begin_, upsert_, erase_, end_, rollback_;
    std::uint64_t commitCount_ = 0;
    bool persistent_ = false;
    bool failing_ = false;  // last commit failed; report recovery once
    std::string message_;
    PrefStore* previous_ = nullptr;
};
