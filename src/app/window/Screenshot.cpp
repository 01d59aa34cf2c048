/*
 * Reads the GL frame as RGB bytes and writes them out as a PNG, in one call or as two separate
 * steps.
 */
#include "app/window/Screenshot.h"

#include <GL/gl.h>
#include <stb/stb_image_write.h>

namespace cw {

FramePixels readFrame(int w, int h) {
    FramePixels f;
    f.width = w;
    f.height = h;
    f.rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    // Rows are packed without padding; GL's default alignment of 4 would stretch a 5-pixel row
    // from 15 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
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
