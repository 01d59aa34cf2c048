/*
 * Turns files under a content directory into the build list, prepared scenes and resource
 * templates that a world uses. One bounded file reader serves every path, and failures travel as
 * message strings carrying the file's path, so callers collect them instead of handling
 * exceptions. Opening reads the build list; attaching then gives the world that list and two
 * callbacks that read scene and resource files when asked. Checking works without a world: it
 * rereads each listed scene and adds what it finds to the errors from opening.
 */
#include "platform/SceneFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/World.h"

// Reading content from disk: the build list, scene and resource files.
namespace cw {

using nlohmann::json;

// The limit counts input bytes, not output, so escapes can make the result longer. With limit 200,
// a 250-byte text gives its first 200 bytes and then "... (250 bytes)". Bytes from 0x80 up pass
// unchanged, so the cut may split a UTF-8 character.
std::string excerpt(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            // Byte 0x1b has high half 1 and low half 11, giving \x1b.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > limit) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// On false, error is set and text may hold part of the file, so use text only after true. Running
// out of memory throws; the callers here catch it.
bool readContentFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    // Opened without blocking and checked before reading: a FIFO would wait forever and a
    // device such as /dev/zero would read until memory ran out.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // Closes the descriptor on every return, and also when append throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file.string() + ": cannot be read (not a regular file)";
        return false;
    }
    if (st.st_size > static_cast<off_t>(kMaxContentBytes)) {
        error = file.string() + ": too large (" + std::to_string(st.st_size) + " bytes; the limit is " +
                std::to_string(kMaxContentBytes) + ")";
        return false;
    }
    text.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the call before any data arrived; the read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<size_t>(n) > kMaxContentBytes) {
            error = file.string() + ": too large (more than " + std::to_string(kMaxContentBytes) + " bytes)";
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// A failed read or an exception comes back as a result holding only its error message.
ScenePrepared prepareSceneFile(const std::filesystem::path& file) {
    ScenePrepared out;
    std::string text;
    std::string error;
    try {
        if (!readContentFile(file, text, error)) {
            out.errors.push_back(error);
            return out;
        }
        return prepareSceneText(text, file.string());
    } catch (const std::bad_alloc&) {
        // This handler must precede the next one, because bad_alloc is itself a std::exception.
        out = {};
        out.errors.push_back(file.string() + ": out of memory while loading it");
    } catch (const std::exception& e) {
        out = {};
        out.errors.push_back(file.string() + ": cannot be loaded (" + excerpt(e.what(), 200) + ")");
    }
    return out;
}

// Always returns a Content; problems are in its errors. A non-string scene entry is reported and
// skipped while the others keep their order, and duplicates stay in the list.
Content Content::open(const std::filesystem::path& dir) {
    Content c;
    c.dir = dir;
    std::filesystem::path list = dir / "build.json";
    std::string text, error;
    try {
        if (!readContentFile(list, text, error)) {
            c.errors.push_back(error);
            return c;
        }
        json j = json::parse(text);
        // The tests run left to right: indexing comes last because operator[] on a missing key
        // would insert a null.
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
            c.errors.push_back(list.string() + ": expected {\"scenes\": [names...]}");
            return c;
        }
        for (auto& s : j["scenes"]) {
            if (!s.is_string()) c.errors.push_back(list.string() + ": scene names must be strings");
            else c.buildList.push_back(s.get<std::string>());
        }
        if (j.contains("partial")) {
            if (j["partial"].is_boolean()) c.partial = j["partial"].get<bool>();
            else c.errors.push_back(list.string() + ": \"partial\" must be true or false");
        }
    } catch (const json::exception& e) {
        c.errors.push_back(list.string() + ": malformed JSON: " + excerpt(e.what(), 200));
    } catch (const std::bad_alloc&) {
        // Memory can run out midway through the list, so the incomplete one is dropped.
        c.buildList.clear();
        c.errors.push_back(list.string() + ": out of memory while loading it");
    }
    return c;
}

SceneSource Content::source() const {
    std::filesystem::path scenes = dir / "scenes";
    // The path is captured by value, so the callback does not depend on this Content staying
    // alive.
    return [scenes](const std::string& name) {
        std::filesystem::path f = scenes / (name + ".json");
        // A slash or ".." could lead out of the scenes directory. The test is broad: "a..b" is
        // refused too.
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
            ScenePrepared bad;
            bad.errors.push_back("scene name \"" + name + "\" is not a plain name");
            return bad;
        }
        return prepareSceneFile(f);
    };
}

void Content::attach(World& world) const {
    world.scenes().setBuildList(buildList);
    world.scenes().setSource(source());
    std::filesystem::path res = dir / "resources";
    world.setResourceLoader([res](World& w, const std::string& name) -> ObjectRef {
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
            w.log().error("error: resource name \"" + name + "\" is not a plain name");
            return {};
        }
        ScenePrepared p = prepareSceneFile(res / (name + ".json"));
        if (!p.build) {
            w.log().error("error: resource \"" + name + "\" could not be loaded");
            for (auto& e : p.errors) w.log().error("  " + e);
            return {};
        }
        // A resource file holds one template tree; it is built as a template.
        size_t before = w.roots().size();
        w.beginSceneBuild();
        p.build->build(w);
        w.endSceneBuild();
        auto roots = w.roots();
        for (size_t i = before; i < roots.size(); ++i)
            if (roots[i]->isTemplate()) return roots[i];
        w.log().error("error: resource \"" + name + "\" holds no template");
        return {};
    });
}

std::vector<std::string> Content::checkAll() const {
    std::vector<std::string> all = errors;
    // Each scene is checked once, however often it is listed.
    std::unordered_map<std::string, std::size_t> firstAt;
    for (std::size_t i = 0; i < buildList.size(); ++i) {
        const std::string& name = buildList[i];
        // try_emplace leaves an existing entry alone, so the stored index stays that of the first
        // listing. For A, B, A the third pass finds index 0 and reports entry 3, first at entry 1.
        auto [it, fresh] = firstAt.try_emplace(name, i);
        if (!fresh) {
            all.push_back((dir / "build.json").string() + ": scene \"" + excerpt(name) + "\" is listed again at entry " +
                          std::to_string(i + 1) + " (first at entry " + std::to_string(it->second + 1) + ")");
            continue;
        }
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
            all.push_back((dir / "build.json").string() + ": scene name \"" + excerpt(name) + "\" is not a plain name");
            continue;
        }
        const std::filesystem::path file = sceneFile(name);
        std::string text, error;
        try {
            if (!readContentFile(file, text, error)) {
                all.push_back(error);
                continue;
            }
            std::vector<std::string> found = checkSceneText(text, file.string(), name);
            all.insert(all.end(), found.begin(), found.end());
        } catch (const std::bad_alloc&) {
            // Only this scene is given up; the loop goes on with the next.
            all.push_back(file.string() + ": out of memory while loading it");
        }
    }
    return all;
}
} // namespace cw
