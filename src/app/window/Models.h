#pragma once
// The window's model table (content/models/models.json, written by
// content/tools/gen_models.py): models built from parts, and the rules that say
// which scene object is drawn with which model or ground texture.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace cw {

class Animator;
class LogService;

struct ModelPart {
    std::string shape;   // a unit shape of Meshes.h, or "wheel"
    Vec3 at, size{1, 1, 1};
    std::string color;   // "#rrggbb", or "body": the object's own colour
    std::string role;    // "", "glass", "wheel", "steer", "door"
    std::string texture;
    float tileU = 0, tileV = 0;  // metres a texture repeat covers; 0: stretched
};

struct Model {
    std::vector<ModelPart> parts;
};

// How a flat or boxy object is textured when it has no model.
struct GroundLook {
    std::string texture;
    float tileU = 0, tileV = 0;  // 0: stretched over the face
    bool alongV = true;          // the texture's v runs along the long side
    bool tint = true;            // the object's colour tints the texture
    bool wall = false;           // laid round the sides (u along, v down) instead of from above
    int layer = 1;               // flat ground drawn over lower layers at the same height
};

struct ModelChoice {
    const Model* model = nullptr;
    std::optional<GroundLook> ground;
};

class Models {
public:
    // A missing or broken table leaves every object a plain shape, with one log line.
    void load(const std::filesystem::path& file, LogService& log);
    // `number`: the trailing number of the object's name, else its parent's (-1: none).
    ModelChoice choose(const std::string& name, const std::string& shape, int number) const;
    const Model* find(const std::string& name) const;
    size_t size() const { return models_.size(); }

private:
    struct Rule {
        std::string name, shape, model;
        bool prefix = false;
        int variants = 0;
        std::optional<GroundLook> ground;
    };
    std::vector<Rule> rules_;
    std::map<std::string, Model> models_;
};

// A door as its animator's flags say, by the names each mode's scripts use
// ("doorOpen", "Door_Opner", "OpenDoor"; "doorClose", "CloseDoor"): an open flag
// switched on opens it; switched off again, or a close flag switched on, shuts it.
class DoorLatch {
public:
    // This frame's flags; true while the door is open.
    bool update(const Animator& an);
    bool open() const { return open_; }

private:
    bool open_ = false, lastOpen_ = false, lastClose_ = false;
};

// The number a name ends with ("Coach4" -> 4), or -1.
int trailingNumber(const std::string& name);

} // namespace cw
