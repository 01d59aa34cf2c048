#pragma once
// Saved progress: typed values by key in one SQLite file.
//
// Reads and writes go to an in-memory copy, so a write is seen by the very next read.
// The world calls commit() at the end of every frame and at quit; it writes every
// change since the last commit in one transaction, so a crash loses at most the frame
// under way and the file is never half-written. A commit never waits for another
// program's lock: the changes stay pending and go with a later frame. A frame of many
// changes goes in as one row of a log, which scene changes fold into the rows.
//
// At every scene change and at quit the file is copied, with SQLite's online backup,
// to a last good copy beside it; a store later found damaged is replaced by that copy.
//
// One running copy owns a folder (an OS lock on "<file>.lock"); a second copy reads the
// progress, says so, and plays without saving: it never writes into the folder.
//
// Scripts use the static functions, which act on the current store.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class FolderLock;

class PrefStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Opens (creating it and its folders if needed) the store file; lastMessage() and
    // stderr say what was found wrong.
    // - Rows that cannot be read are dropped and named; the file as it was is first
    //   copied to "<file>.damaged-<UTC time>" and the other rows are served.
    // - A file damaged as a whole (or that is no file) is moved aside to that name with
    //   its side files as they were (never overwritten or deleted); every value that can
    //   still be read from it or from the last good copy is kept (the newer file's where
    //   both hold a key), and a damaged copy is copied aside too.
    // - A file that exists but cannot be written (another program's lock, a full disk, a
    //   read-only folder) is read, and writes are kept and retried while the game runs.
    // - A folder another running copy holds is read and never written (inUse()).
    // - Changes that could not be written by the end of the last session were kept in
    //   unsavedFile(); they are folded in.
    explicit PrefStore(std::filesystem::path file);
    // A store that lives and dies with the process.
    static std::unique_ptr<PrefStore> inMemory();
    // Commits what is pending (waiting a moment for a lock) and refreshes the last good copy.
    // What still cannot be written is kept in unsavedFile() for the next start, or, when
    // even that fails, said to be lost; nothing is dropped without a message.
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
    // pending for the next commit. In a folder another copy holds nothing is written:
    // false, and the changes are counted for the message at quit.
    bool commit();
    bool dirty() const { return !changed_.empty(); }
    // Copies the file to backupFile() with SQLite's online backup (written beside it and
    // renamed into place, so a crash never leaves half a copy). Nothing committed since
    // the last copy, no copy. False (said once) when it cannot be made.
    bool backup();
    std::filesystem::path backupFile() const { return backupFileFor(file_); }
    static std::filesystem::path backupFileFor(const std::filesystem::path& file);
    // Changes a session could not write, kept for the next start to fold in.
    std::filesystem::path unsavedFile() const { return unsavedFileFor(file_); }
    static std::filesystem::path unsavedFileFor(const std::filesystem::path& file);
    // Another running copy of the game holds the folder: this one reads and never writes.
    bool inUse() const { return mode_ == Mode::InUse; }
    // While this session's progress is not being saved, what the player should keep seeing
    // (the window shows it); empty otherwise.
    const std::string& notice() const { return notice_; }
    // The file is read but cannot be written yet; changes are kept and retried.
    bool readOnly() const { return mode_ == Mode::ReadOnly; }
    // Keys of rows found unreadable at open, as messages name them.
    const std::vector<std::string>& droppedKeys() const { return dropped_; }
    // Transactions written so far.
    std::uint64_t commitCount() const { return commitCount_; }
    // False when the file could not be used at all and this session's progress lives
    // in memory only (lastMessage() says why).
    bool persistent() const { return mode_ != Mode::Memory && mode_ != Mode::InUse; }
    const std::string& lastMessage() const { return message_; }
    const std::filesystem::path& file() const { return file_; }
    // Every key with its value, as reads see them (a session recorder compares them).
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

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
    // The folder as a player knows it: a path on the desktop, the browser's storage in a page.
    std::string folderName(bool startsSentence = false) const;
    using KeySet = std::set<std::string, std::less<>>;
    using ValueMap = std::map<std::string, Value, std::less<>>;
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
    struct MemoryTag {};
    explicit PrefStore(MemoryTag);
    enum class Mode { Writable, ReadOnly, Memory, InUse };
    struct Attempt;

    void open();
    Attempt openFile();
    bool openReadOnly(const std::string& why);
    void openInUse(const std::string& holder);
    bool restoreBackup();
    // A file damaged as a whole: what can be read of it and of the last good copy.
    void salvage(const std::filesystem::path& aside, const std::string& what, const ValueMap& fromMain,
                 std::filesystem::file_time_type mainWritten);
    void foldUnsaved();
    void keepUnsaved();
    void noteError();
    bool retryWrites();
    bool accept(Db db, bool hasTable, bool hasLog);
    void openMemory();
    bool prepareStatements();
    void closeDb();
    void becomeCurrent();
    void report(std::string text);
    void put(std::string_view key, Value v);
    void markChanged(std::string_view key);
    void settleChanged();
    void markUnfolded();  // adds the changed keys to the unfolded ones
    const Value* find(std::string_view key) const;
    bool writeRow(sqlite3_stmt* st, const std::string& key, const Value& v);
    // The statement updating `rows` rows at once (a power of two up to kRowsPerStatement).
    sqlite3_stmt* updateMany(std::size_t rows);
    // Writes the rows of `keys` as `values` hold them (absent: deleted), inside a transaction.
    template <class Keys>
    bool writeRows(const Keys& keys, const ValueMap& values);
    // One transaction with what changed: its rows in place, one log row, or, with `fold`
    // (or a long log), every key of the log as rows and the log emptied.
    bool writeChanges(bool fold);
    // writeChanges, saying what failed (once) and when it works again.
    bool writeFrame(bool fold);
    // Folds the frame log a file was opened with into its rows.
    bool foldOpened(const ValueMap& values, const KeySet& keys, const std::vector<long long>& rows,
                    const std::vector<long long>& badRows, bool dropBad);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    std::vector<std::string> changed_;  // written or deleted since the last commit
    bool changedInOrder_ = true;  // changed_ is sorted, without duplicates
    KeySet unfolded_;  // in the frame log, not yet in the rows
    std::vector<std::string> dropped_;
    // Declared after db_ so they are finalized before it closes.
    Db db_;
    Stmt begin_, update_, insert_, erase_, end_, rollback_, log_, clearLog_;
    std::string logRow_;  // the frame's log row, kept for its memory
    std::size_t logBytes_ = 0;  // in the frame log since it was last folded
    long long logFloor_ = 0;  // log rows up to this one are unreadable rows kept as found
    // Past this size a frame folds the log into the rows, at the cost of writing them.
    static constexpr std::size_t kFoldLogBytes = 256 * 1024;
    // Up to this many changes (of keys not in the log) are written as rows: that costs
    // about what the log row does, and leaves the rows up to date.
    static constexpr std::size_t kRowsInPlace = 4;
    static constexpr std::size_t kRowsPerStatement = 64;
    std::array<Stmt, 7> updateMany_;  // by log2 of the rows
    std::uint64_t commitCount_ = 0;
    std::uint64_t backedUpAt_ = 0;
    bool backedUp_ = false;
    bool backupFailing_ = false;
    Mode mode_ = Mode::Memory;
    int logPages_ = 0;  // pages in the write-ahead log after the last commit
    static constexpr int kFoldLogPages = 1000;  // folded into the file at a scene change from this size
    int busyMs_ = 0;  // how long a write may wait for another program's lock
    int retryIn_ = 0;  // commits to skip before the next write attempt in read-only mode
    bool failing_ = false;  // last commit failed; report recovery once
    std::string message_;
    std::string notice_;
    std::string writeError_;  // why the last write failed, for the message at quit
    std::string dbError_;     // SQLite's message and code at a failure, read before any rollback
    int dbCode_ = 0;
    std::shared_ptr<FolderLock> lock_;
    std::string holder_;  // InUse: the copy that holds the folder
    KeySet unsaved_;      // InUse: keys changed and not saved
    bool unsavedPending_ = false;  // unsavedFile() was folded in and is not written yet
    PrefStore* previous_ = nullptr;
};
