/*
 * Loads sound clips by name from a folder of WAV files and remembers the outcome. loadWav walks
 * the chunks of one file and returns its samples, or null with the problem described.
 * AudioLibrary::sound looks in cache_ first, then checks the name, loads the file and stores the
 * result, so later requests for a cached name skip both the reading and the warning. A clip that
 * cannot be loaded gets the shared fallback, which is itself tried only once, on the first
 * uncached request.
 */
#include "app/window/AudioLibrary.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace cw {

namespace fs = std::filesystem;

namespace {

uint32_t le32(const unsigned char* p) {
    // Each byte is widened before shifting, because a top byte of 0x80 or more shifted by 24 as an
    // int would run into the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Clip names come from scene files; only plain names may become file names.
bool plainName(const std::string& n) {
    // Refusing a leading dot rules out "..", and the character set below has no slashes, so a name
    // cannot lead to another folder.
    if (n.empty() || n.size() > 64 || n[0] == '.') return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

} // namespace

SoundPtr loadWav(const fs::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot open " + file.string();
        return nullptr;
    }
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        problem = file.string() + " is not a WAV file";
        return nullptr;
    }
    int channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t at = 12;
    while (at + 8 <= d.size()) {
        uint32_t size = le32(d.data() + at + 4);
        size_t body = at + 8;
        // The loop condition guarantees body <= d.size(), so this subtraction cannot wrap, whereas
        // body + size could where size_t has 32 bits.
        if (size > d.size() - body) {
            problem = file.string() + " is cut short";
            return nullptr;
        }
        if (std::memcmp(d.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (le16(d.data() + body) != 1) {
                problem = file.string() + " is not plain PCM";
                return nullptr;
            }
            channels = le16(d.data() + body + 2);
            rate = le32(d.data() + body + 4);
            bits = le16(d.data() + body + 14);
        } else if (std::memcmp(d.data() + at, "data", 4) == 0) {
            // The fmt chunk has to come first: a data chunk ahead of it still sees channels as 0
            // and is refused here.
            if (channels != 1 || bits != 16 || rate == 0 || rate > 192000) {
                problem = file.string() + " is not mono 16-bit";
                return nullptr;
            }
            auto s = std::make_shared<Sound>();
            s->name = file.stem().string();
            s->rate = static_cast<int>(rate);
            // An odd last byte is dropped by the division.
            s->samples.resize(size / 2);
            // The cast to int16_t restores the sign: bytes FF FF read as 65535 and become -1.
            for (size_t i = 0; i < s->samples.size(); ++i)
                s->samples[i] = static_cast<int16_t>(le16(d.data() + body + 2 * i));
            if (s->samples.empty()) {
                problem = file.string() + " has no samples";
                return nullptr;
            }
            return s;
        }
        // Chunks are padded to an even length that size does not count: a 5-byte body in a chunk
        // at 12 puts the next one at 20 + 5 + 1 = 26.
        at = body + size + (size & 1);
    }
    problem = file.string() + " has no sound data";
    return nullptr;
}

AudioLibrary::AudioLibrary(fs::path soundDir, Warn warn) : dir_(std::move(soundDir)), warn_(std::move(warn)) {}

fs::path AudioLibrary::fileFor(const std::string& clip) const { return dir_ / (clip + ".wav"); }

bool AudioLibrary::has(const std::string& clip) const {
    // With an error code, a failed lookup gives false instead of throwing.
    std::error_code ec;
    return plainName(clip) && fs::is_regular_file(fileFor(clip), ec);
}

SoundPtr AudioLibrary::sound(const std::string& clip) {
    if (auto it = cache_.find(clip); it != cache_.end()) return it->second;
    if (!fallbackTried_) {
        fallbackTried_ = true;
        std::string problem;
        fallback_ = loadWav(fileFor(kDefault), problem);
        if (!fallback_ && warn_) warn_("audio: no default sound: " + problem);
    }
    SoundPtr s;
    std::string problem;
    if (!plainName(clip)) problem = "\"" + clip + "\" is not a plain clip name";
    else if (!has(clip)) problem = "no sound file for clip \"" + clip + "\"";
    else s = loadWav(fileFor(clip), problem);
    if (!s) {
        if (warn_) warn_("audio: " + problem + "; playing the quiet default");
        missing_.insert(clip);
        s = fallback_;
    }
    // The fallback is cached under the clip's own name, even when it is null, so a file added
    // later is not noticed while that entry remains.
    cache_.emplace(clip, s);
    return s;
}

} // namespace cw
