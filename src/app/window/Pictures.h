#pragma once
// Pictures by name: content/pictures/NAME.png, loaded once into a GL texture.
// A name without a file gets a visible placeholder and one log line. The UI takes
// them as they are; the 3D view (`scene`) as sRGB, so they are read back in linear
// colour, with mipmaps and anisotropic filtering where the driver has it.
#include <filesystem>
#include <map>
#include <string>

namespace cw {

class LogService;

class Pictures {
public:
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
        bool placeholder = false;
        bool seeThrough = false;  // some pixel is not fully opaque
    };

    Pictures(std::filesystem::path dir, LogService& log);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    const Texture& get(const std::string& name);
    const Texture& scene(const std::string& name);
    bool has(const std::string& name) const;  // a file exists for it (looked up once: asked every frame)

private:
    Texture load(const std::string& name, bool scene);
    std::filesystem::path dir_;
    LogService& log_;
    std::map<std::string, Texture> cache_, sceneCache_;
    mutable std::map<std::string, bool> exists_;
    Texture placeholder_;
    float anisotropy_ = 1;
};

} // namespace cw
