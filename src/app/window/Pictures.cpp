#include "app/window/Pictures.h"

#include "app/window/GlApi.h"
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/window/GlDraw.h"

#include "platform/Services.h"

namespace cw {

namespace {

unsigned upload(const unsigned char* rgba, int w, int h, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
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
            bool on = ((x / 2) + (y / 2)) % 2 == 0;
            p[0] = on ? 255 : 20; p[1] = on ? 0 : 20; p[2] = on ? 255 : 20; p[3] = 255;
        }
    placeholder_ = {upload(px.data(), 8, 8, false), 8, 8, true};
    // Ground seen at a low angle stays sharp along the road; 8 is plenty at these sizes. Not on
    // software GL: llvmpipe has the extension, but the ground then costs twelve times as much.
    const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = gl && (std::strstr(gl, "llvmpipe") || std::strstr(gl, "softpipe") || std::strstr(gl, "SwiftShader"));
    if (!software && (gldraw::hasExtension("GL_EXT_texture_filter_anisotropic") ||
                      gldraw::hasExtension("GL_ARB_texture_filter_anisotropic"))) {
        float most = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        anisotropy_ = std::min(8.0f, most);
    }
}

Pictures::~Pictures() {
    for (auto& [name, t] : cache_)
        if (!t.placeholder) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &placeholder_.id);
}

bool Pictures::has(const std::string& name) const {
    if (name.empty()) return false;
    auto it = exists_.find(name);
    if (it == exists_.end()) {
        std::error_code ec;
        it = exists_.emplace(name, std::filesystem::exists(dir_ / (name + ".png"), ec)).first;
    }
    return it->second;
}

const Pictures::Texture& Pictures::get(const std::string& name) {
    auto it = cache_.find(name);
    if (it == cache_.end()) it = cache_.emplace(name, load(name)).first;
    return it->second;
}


Pictures::Texture Pictures::load(const std::string& name) {
    std::filesystem::path file = dir_ / (name + ".png");
    int w = 0, h = 0, n = 0;
    unsigned char* data = has(name) ? stbi_load(file.string().c_str(), &w, &h, &n, 4) : nullptr;
    if (!data) {
        log_.warn("picture \"" + name + "\" has no file " + file.string() + ": drawn as a placeholder");
        return placeholder_;
    }
    Texture t{upload(data, w, h, true), w, h, false};
    for (size_t i = 3; i < static_cast<size_t>(w) * static_cast<size_t>(h) * 4 && !t.seeThrough; i += 4)
        t.seeThrough = data[i] < 255;
    stbi_image_free(data);
    return t;
}

} // namespace cw
