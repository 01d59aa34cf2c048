#pragma once
// Looks of the current scene that belong to no one object: the sky, and the texture
// each shared material shows. Scripts change them; the window reads them. A scene
// load starts again from the scene's own looks (an empty name: the scene's default).
#include <map>
#include <string>

#include "platform/Reflection.h"

namespace cw {

class SceneLooks {
public:
    Material skybox;

    // Every renderer that uses `material` shows `texture` from now on.
    void setTexture(const Material& material, const Sprite& texture) { textures_[material.name] = texture; }
    // The texture set on `material`, empty while it shows its own.
    Sprite texture(const Material& material) const {
        auto it = textures_.find(material.name);
        return it == textures_.end() ? Sprite{} : it->second;
    }
    void reset() {
        skybox = {};
        textures_.clear();
    }

private:
    std::map<std::string, Sprite> textures_;
};

} // namespace cw
