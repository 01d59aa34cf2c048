/*
 * Turns picture names into GL textures, decoding each PNG on first use and answering later
 * requests from a cache. The UI and the 3D view have separate caches, because the same file is
 * uploaded in a different format for each. Construction, first use of a name and destruction all
 * call GL, so they need a current context.
 */
#include "app/window/Pictures.h"

#include "app/window/GlApi.h"
#include <stb/stb_image.h>

#include <algorithm>
#include <vector>

#include "app/window/GlDraw.h"

#include "platform/Services.h"

namespace cw {

namespace {

// `srgb`: stored as sRGB, so sampling gives linear colour (the 3D view's textures).
unsigned upload(const unsigned char* rgba, int w, int h, bool smooth, bool srgb = false, float anisotropy = 1) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The mipmap filters need the levels generated below, or the texture would be incomplete;
    // GL_NEAREST reads level 0 alone, so an upload that is not smooth skips them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? (srgb ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (anisotropy > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

} // namespace

Pictures::Pictures(std::filesystem::path dir, LogService& log) : dir_(std::move(dir)), log_(log) {
    // Magenta and black squares: plainly not a finished picture.
    std::vector<unsigned char> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = &px[static_cast<size_t>((y * 8 + x) * 4)];
            // Squares are 2 pixels wide: x = 0 and 1 in the top row are magenta, 2 and 3 dark.
            bool on = ((x / 2) + (y / 2)) % 2 == 0;
            p[0] = on ? 255 : 20; p[1] = on ? 0 : 20; p[2] = on ? 255 : 20; p[3] = 255;
        }
    placeholder_ = {upload(px.data(), 8, 8, false), 8, 8, true};
    // Ground seen at a low angle stays sharp along the road; 8 is plenty at these sizes.
    if (gldraw::hasExtension("GL_EXT_texture_filter_anisotropic") || gldraw::hasExtension("GL_ARB_texture_filter_anisotropic")) {
        // Without the extension anisotropy_ stays 1, and upload then leaves the parameter unset.
        float most = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        anisotropy_ = std::min(8.0f, most);
    }
}

Pictures::~Pictures() {
    for (auto* c : {&cache_, &sceneCache_})
        for (auto& [name, t] : *c)
            if (!t.placeholder) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &placeholder_.id);
}

bool Pictures::has(const std::string& name) const {
    if (name.empty()) return false;
    auto it = exists_.find(name);
    if (it == exists_.end()) {
        // A "no" is remembered too, so a file added later goes unnoticed. With the error code, a
        // failing lookup counts as absent instead of throwing.
        std::error_code ec;
        it = exists_.emplace(name, std::filesystem::exists(dir_ / (name + ".png"), ec)).first;
    }
    return it->second;
}

const Pictures::Texture& Pictures::get(const std::string& name) {
    auto it = cache_.find(name);
    // A failed load is cached as well, which keeps its warning from repeating every frame. Map
    // entries stay put, so references returned earlier survive new insertions.
    if (it == cache_.end()) it = cache_.emplace(name, load(name, false)).first;
    return it->second;
}

const Pictures::Texture& Pictures::scene(const std::string& name) {
    auto it = sceneCache_.find(name);
    if (it == sceneCache_.end()) it = sceneCache_.emplace(name, load(name, true)).first;
    return it->second;
}

Pictures::Texture Pictures::load(const std::string& name, bool scene) {
    std::filesystem::path file = dir_ / (name + ".png");
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, as upload expects; n
    // receives the file's own channel count.
    unsigned char* data = has(name) ? stbi_load(file.string().c_str(), &w, &h, &n, 4) : nullptr;
    if (!data) {
        log_.warn("picture \"" + name + "\" has no file " + file.string() + ": drawn as a placeholder");
        return placeholder_;
    }
    Texture t{upload(data, w, h, true, scene, scene ? anisotropy_ : 1), w, h, false};
    // Looks at the alpha bytes 3, 7, 11 and so on, stopping at the first below 255; it must run
    // before the pixels are freed.
    for (size_t i = 3; i < static_cast<size_t>(w) * static_cast<size_t>(h) * 4 && !t.seeThrough; i += 4)
        t.seeThrough = data[i] < 255;
    stbi_image_free(data);
    return t;
}

} // namespace cw
