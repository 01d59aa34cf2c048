// Clip names to sounds: the WAV reader, the quiet default, and a sound for every clip the game names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/window/AudioLibrary.h"
#include "platform/Reflection.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The last test reads the project's real scenes and sounds from here; the tests above it write
// what they need into a Folder.
const fs::path kContent = fs::path(COACHWAY_SOURCE_DIR) / "content";

// Scratch directory that lives as long as the object. The process id keeps test programs running
// side by side apart, but two Folders alive in one process would share a directory, and the first
// to go would delete the other's files.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("cw-sounds-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(dir); }
    ~Folder() { fs::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read on the next line. A name may hold a subdirectory, but that must already exist; a
    // failed write is not reported here.
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

// Takes the low n bytes of v, least significant first, as WAV headers store numbers: le(8000, 4)
// gives 40 1f 00 00 in hex. n must not exceed 4, the width of v.
std::string le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

// Builds a whole WAV file in memory. Samples are written as two bytes each whatever `bits` says,
// so the 8-bit case differs from a playable file in its header, not in how its data is laid out.
std::string wav(int channels, int bits, int rate, const std::vector<int16_t>& samples) {
    std::string data;
    for (int16_t s : samples) data += le(static_cast<uint16_t>(s), 2);
    // The sixteen bytes of a PCM format chunk. Mono 16-bit at 8000 Hz gives 16000 bytes a second
    // and 2 bytes a frame.
    std::string fmt = le(1, 2) + le(static_cast<uint32_t>(channels), 2) + le(static_cast<uint32_t>(rate), 4) +
                      le(static_cast<uint32_t>(rate * channels * bits / 8), 4) +
                      le(static_cast<uint32_t>(channels * bits / 8), 2) + le(static_cast<uint32_t>(bits), 2);
    // The LIST chunk sits between format and data in every file made here, so a reader that
    // expects data straight after the format fails. All chunk sizes are even, so no padding bytes
    // are needed.
    std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "LIST" + le(4, 4) + "INFO" + "data" +
                       le(static_cast<uint32_t>(data.size()), 4) + data;
    // The RIFF size leaves out its own eight bytes: four samples make a body of 4 + 24 + 12 + 16 =
    // 56.
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

TEST(AudioLibrary, ReadsMonoSixteenBitWavsPastOtherChunks) {
    Folder f;
    f.put("beep.wav", wav(1, 16, 8000, {0, 1000, -1000, 32767}));
    std::string problem;
    cw::SoundPtr s = cw::loadWav(f.dir / "beep.wav", problem);
    ASSERT_TRUE(s) << problem;
    EXPECT_EQ(s->rate, 8000);
    EXPECT_EQ(s->samples, (std::vector<int16_t>{0, 1000, -1000, 32767}));
}

TEST(AudioLibrary, RefusesWhatItCannotPlay) {
    Folder f;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Three samples are six data bytes. The "short.wav" case drops the last four, leaving two
    // while the header still promises six.
    std::string good = wav(1, 16, 8000, {1, 2, 3});
    std::vector<Case> cases = {
        {"stereo.wav", wav(2, 16, 8000, {1, 2, 3, 4}), "is not mono 16-bit"},
        {"eight.wav", wav(1, 8, 8000, {1, 2}), "is not mono 16-bit"},
        {"short.wav", good.substr(0, good.size() - 4), "is cut short"},
        {"text.wav", "hello, not a sound", "is not a WAV file"},
        {"empty.wav", wav(1, 16, 8000, {}), "has no samples"},
    };
    for (auto& c : cases) {
        f.put(c.name, c.bytes);
        // Fresh for each case, so a reason left by an earlier file cannot satisfy the check.
        std::string problem;
        EXPECT_FALSE(cw::loadWav(f.dir / c.name, problem)) << c.name;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(AudioLibrary, UnknownAndUnsafeNamesGetTheDefaultWithOneLineEach) {
    Folder f;
    f.put("default.wav", wav(1, 16, 8000, {5, 5}));
    f.put("horn.wav", wav(1, 16, 8000, {7}));
    fs::create_directories(f.dir / "sub");
    f.put("sub/inner.wav", wav(1, 16, 8000, {9}));
    std::vector<std::string> lines;
    // The text arrives as a view, so it is copied into a string to outlast the call.
    cw::AudioLibrary lib(f.dir, [&](std::string_view t) { lines.emplace_back(t); });
    cw::SoundPtr horn = lib.sound("horn");
    ASSERT_TRUE(horn);
    EXPECT_EQ(horn->samples.front(), 7);
    EXPECT_EQ(lib.sound("horn"), horn);  // loaded once
    // "sub/inner" exists on disk and holds 9, yet must give the default's 5: a name with a path in
    // it is not followed. Five lookups of four different names make the four lines counted below.
    for (const char* name : {"missing", "missing", "sub/inner", "../sounds/horn", ""})
        EXPECT_EQ(lib.sound(name)->samples.front(), 5) << name;
    EXPECT_EQ(lines.size(), 4u);  // "missing" is told once
    EXPECT_TRUE(lines.empty() || lines[0] == "audio: no sound file for clip \"missing\"; playing the quiet default");
}

TEST(AudioLibrary, WithoutEvenADefaultNothingPlaysAndNothingBreaks) {
    Folder f;
    std::vector<std::string> lines;
    cw::AudioLibrary lib(f.dir, [&](std::string_view t) { lines.emplace_back(t); });
    EXPECT_FALSE(lib.sound("anything"));
    // One lookup costs two lines here, against one when a default is there to fall back on.
    EXPECT_EQ(lines.size(), 2u);
}

// Every audio-clip value in a scene file's components, found through the classes' registrations.
void clipsIn(const json& value, const cw::TypeDesc& type, std::set<std::string>& out) {
    // Walks the JSON and its type description in step, so a string counts as a clip only where the
    // registered field says so. Empty names are left out, and a value whose shape does not match
    // its type is passed over.
    if (type.kind == cw::Kind::Clip && value.is_string() && !value.get<std::string>().empty())
        out.insert(value.get<std::string>());
    else if (type.kind == cw::Kind::Array && value.is_array())
        for (auto& v : value) clipsIn(v, *type.element, out);
    else if (type.kind == cw::Kind::Record && value.is_object() && type.record)
        for (auto& f : type.record->fields)
            if (value.contains(f.name)) clipsIn(value[f.name], *f.type, out);
}

void clipsInObjects(const json& objects, std::set<std::string>& out) {
    if (!objects.is_array()) return;
    for (auto& o : objects) {
        for (auto& c : o.value("components", json::array())) {
            // A component whose class is not registered has no field types to go by, so its clips
            // are not collected.
            const cw::ClassInfo* info = cw::Registry::get().find(c.value("type", ""));
            if (!info) continue;
            for (auto& f : info->fields)
                if (c.contains(f.name)) clipsIn(c[f.name], *f.type, out);
        }
        clipsInObjects(o.value("children", json::array()), out);
    }
}

TEST(AudioLibrary, EveryClipTheScenesNameHasASoundOfItsOwn) {
    std::set<std::string> clips;
    for (auto& file : fs::directory_iterator(kContent / "scenes")) {
        std::ifstream in(file.path());
        json scene = json::parse(in);
        clipsInObjects(scene.value("objects", json::array()), clips);
        clipsInObjects(scene.value("templates", json::array()), clips);
    }
    // With an empty set the loop below would pass without checking anything.
    EXPECT_GE(clips.size(), 10u);  // the walk itself works
    cw::AudioLibrary lib(kContent / "sounds", {});
    // Asks has() rather than sound(), because sound() would hide a missing file behind the
    // default.
    for (auto& c : clips) EXPECT_TRUE(lib.has(c)) << "clip \"" << c << "\" has no content/sounds/" << c << ".wav";
    for (const char* own : {cw::AudioLibrary::kDefault, cw::AudioLibrary::kEngineLoop})
        EXPECT_TRUE(lib.has(own)) << own;
}

} // namespace
