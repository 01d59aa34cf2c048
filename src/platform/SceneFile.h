#pragma once
// Scene files: one JSON file per scene, validated against reflection before
// anything is built. Every error names the file, the object path, the field
// and what is wrong; malformed input never crashes. Format: docs/scenes.md.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scenes.h"

namespace cw {

class World;

// Content files are regular files of at most this size.
constexpr std::size_t kMaxContentBytes = 32u << 20;
// Reads a whole content file; false with a message naming it when it is no regular file,
// is larger than the limit or cannot be read.
bool readContentFile(const std::filesystem::path& file, std::string& text, std::string& error);
// At most `limit` bytes of a value for a message, control bytes shown as \xNN.
std::string excerpt(std::string_view text, std::size_t limit = 60);

// Checks a scene file; when it is sound, `build` creates its objects.
ScenePrepared prepareSceneFile(const std::filesystem::path& file);
// The same, for text already in memory (`file` names it in messages).
ScenePrepared prepareSceneText(const std::string& text, const std::string& file);

// Beyond what loading needs, the content check holds every scene to these: masses,
// sizes and scales above 0, and nothing past these bounds.
inline constexpr double kMaxContentDistance = 1e5;  // m: any position, vector, size or scale factor
inline constexpr double kMaxContentSpeed = 1000;    // km/h: a vehicle's top speed, a body's velocity
inline constexpr double kMaxContentMass = 1e6;      // kg
inline constexpr double kMaxContentAngle = 1e5;     // degrees
// Every error of a scene file as the content check sees it: what loading finds, the
// bounds above, and a "scene" field that names another scene than `name`.
std::vector<std::string> checkSceneText(const std::string& text, const std::string& file, const std::string& name);

// The content folder: build.json (the build list), scenes/NAME.json, resources/NAME.json.
struct Content {
    std::filesystem::path dir;
    std::vector<std::string> buildList;
    std::vector<std::string> errors;
    // "partial": true in build.json: a folder with only some of the game's scenes
    // (a test fixture); the checks of what the whole game needs are skipped.
    bool partial = false;
    static Content open(const std::filesystem::path& dir);
    SceneSource source() const;
    std::filesystem::path sceneFile(const std::string& name) const { return dir / "scenes" / (name + ".json"); }
    // Wires the build list, the scene source and named resources into a world.
    void attach(World& world) const;
    // Validates every scene of the build list once (a name listed twice is an error) with
    // checkSceneText; returns every error found.
    std::vector<std::string> checkAll() const;
};

} // namespace cw
