#include "app/window/Screenshot.h"

#include "app/window/GlApi.h"
#include <stb/stb_image_write.h>

#include <vector>

namespace cw {

FramePixels readFrame(int w, int h) {
    FramePixels f;
    f.width = w;
    f.height = h;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    // RGBA is the one read every GL has (ES 3.0 included); the picture keeps RGB.
    std::vector<unsigned char> rgba(n * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    f.rgb.resize(n * 3);
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < 3; ++k) f.rgb[i * 3 + k] = rgba[i * 4 + k];
    return f;
}

bool savePng(const FramePixels& f, const std::filesystem::path& file) {
    if (f.rgb.empty()) return false;
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.string().c_str(), f.width, f.height, 3, f.rgb.data(), f.width * 3) != 0;
}

bool saveScreenshot(const std::filesystem::path& file, int w, int h) {
    return savePng(readFrame(w, h), file);
}

} // namespace cw
