// Changes a session could not write by its end, kept beside the store for the next start.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "state/PrefStore.h"
#include "state/PrefStoreSql.h"

namespace fs = std::filesystem;
using namespace prefsql;

namespace {

// Part of the file format: this line, the length of the changes (8 bytes, little-endian),
// the changes as a frame's log row holds them, and their FNV-1a hash (8 bytes), so a file
// cut short is never half taken.
constexpr std::string_view kMagic = "coachway unsaved changes 1\n";
// 64 MiB: foldUnsaved treats a larger file like a damaged one and moves it aside.
constexpr std::size_t kMostBytes = 64u << 20;

// Each byte is mixed in before the multiplication, which is what makes this FNV-1a rather than
// FNV-1. The cast to unsigned matters: where char is signed, a byte above 127 would otherwise be
// sign-extended and flip the upper 56 bits too, giving another hash.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Lowest byte first whatever the machine's own order: 300 goes out as 2c 01 and six zero bytes.
void append64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Undoes append64. The index is unchecked, so the caller must pass at least 8 bytes.
std::uint64_t read64(std::string_view at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

// The size test comes first because the reads and unsigned subtractions below rely on it: 27 bytes
// of first line plus 16 for length and hash make 43 the least. A 53-byte file must therefore state
// a length of 10. The stated length has to match exactly, so bytes missing or added at the end are
// refused before the hash is computed.
bool parse(std::string_view file, std::vector<Change>& out) {
    if (file.size() < kMagic.size() + 16 || file.substr(0, kMagic.size()) != kMagic) return false;
    const std::uint64_t n = read64(file.substr(kMagic.size()));
    if (n != file.size() - kMagic.size() - 16) return false;
    const std::string_view blob = file.substr(kMagic.size() + 8, static_cast<std::size_t>(n));
    if (read64(file.substr(file.size() - 8)) != fnv1a(blob)) return false;
    return readChanges(blob, out);
}

// Written beside it and renamed into place; "" or why not.
std::string writeWhole(const fs::path& file, const std::string& bytes) {
    const fs::path part = withSuffix(file, "-new");
    // O_TRUNC discards what an interrupted attempt may have left under this name, and O_NOFOLLOW
    // makes the open fail if the name is a symbolic link.
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    std::string why;
    // write may take fewer bytes than asked, so the loop goes on from `done`; an interrupted call
    // is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing was written";
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file. The first error is the one kept in `why`, but the descriptor is closed in
    // either case.
    if (why.empty() && fsync(fd) != 0) why = std::strerror(errno);
    if (close(fd) != 0 && why.empty()) why = std::strerror(errno);
    std::error_code ec;
    if (why.empty()) {
        fs::rename(part, file, ec);
        if (ec) why = ec.message();
    }
    // An earlier file under the final name is untouched on failure; only the partial one goes.
    // Reusing `ec` is harmless, as its text is already in `why`.
    if (!why.empty()) fs::remove(part, ec);
    return why;
}

std::string valuesWord(std::size_t n) { return std::to_string(n) + (n == 1 ? " changed value" : " changed values"); }

}  // namespace

fs::path PrefStore::unsavedFileFor(const fs::path& file) { return withSuffix(file, ".unsaved"); }

// Applies the changes kept by keepUnsaved over the loaded values, then tries to write them at
// once. It needs the lock and a store that was opened; in read-only mode the changes count in
// memory and the side file stays while anything is still unwritten.
void PrefStore::foldUnsaved() {
    if ((mode_ != Mode::Writable && mode_ != Mode::ReadOnly) || !lock_) return;
    const fs::path side = unsavedFile();
    if (!existsNoFollow(side)) return;
    std::vector<Change> changes;
    std::string bytes;
    // Anything but a regular file is not opened; `bytes` then stays empty, fails parse, and the
    // entry is moved aside like a damaged file.
    if (isRegular(side)) {
        std::ifstream in(side, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto say = [&](const std::string& text) {
        std::cerr << text << '\n';
        // Added below an earlier message, so that one is not lost.
        message_ = message_.empty() ? text : message_ + "\n" + text;
    };
    if (bytes.size() > kMostBytes || !parse(bytes, changes)) {
        const fs::path aside = unusedAsideName(side);
        std::error_code ec;
        fs::rename(side, aside, ec);
        say("The changes kept in " + quoted(side) + " at the end of the last session cannot be read" +
            (ec ? "; the file is left as it is (" + ec.message() + ")." : "; the file is moved aside to " + quoted(aside) + "."));
        return;
    }
    // Applied in the order stored, with a missing value meaning the key was deleted.
    for (auto& [key, v] : changes) {
        if (v) put(key, std::move(*v));
        else deleteKey(key);
    }
    // Removed once they are in the file (writeFrame); until then it stays for the next start.
    unsavedPending_ = true;
    // Three cases let the side file go: it held no changes, the write succeeded, or applying them
    // left nothing to write. The mode is tested before writeFrame, so a read-only store never
    // attempts the write.
    if (changes.empty() || (mode_ == Mode::Writable && dirty() && writeFrame(false)) || !dirty()) {
        std::error_code ec;
        fs::remove(side, ec);
        unsavedPending_ = false;
    }
    say("The " + valuesWord(changes.size()) + " the last session could not write were kept in " + quoted(side) +
        (unsavedPending_ ? "; they are read, and go into the file once it can be written."
                         : " and are in the file now."));
}

// Last resort at quit: packs the changed keys with their current values into the side file that
// foldUnsaved reads. The changed set is emptied only once that file is in place.
void PrefStore::keepUnsaved() {
    // Must come before the count and the loop, which both work from changed_.
    settleChanged();
    const std::size_t n = changed_.size();
    const std::string where = "Saved progress file " + quoted(file_) + " could not be written at quit (" +
                              (writeError_.empty() ? std::string("it cannot be written") : writeError_) + "): ";
    const fs::path side = unsavedFile();
    std::string why;
    if (!lock_) {
        why = "its folder cannot be locked";
    } else {
        std::string blob;
        std::string_view prev;
        // A key that find no longer has gives null, which is stored as a deletion. Each key is
        // coded against the one before: "level2" after "level1" shares 5 bytes, so only "2" is
        // stored. `prev` points into changed_, which must not be altered during the loop.
        for (const std::string& key : changed_) {
            appendChange(blob, prev, key, find(key));
            prev = key;
        }
        std::string bytes(kMagic);
        append64(bytes, blob.size());
        bytes += blob;
        append64(bytes, fnv1a(blob));
        why = writeWhole(side, bytes);
    }
    if (why.empty()) {
        report(where + "the " + valuesWord(n) + " are kept in " + quoted(side) + " and go into it at the next start.");
        changed_.clear();
        unsavedPending_ = false;  // it holds what is not in the file now: a later write must leave it
        return;
    }
    report(where + "the " + valuesWord(n) + " could not be kept in " + quoted(side) + " either (" + why +
           "), so they are lost.");
}
