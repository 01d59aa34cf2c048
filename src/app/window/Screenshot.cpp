#include "app/window/Screenshot.h"

#include <GL/gl.h>
#include <stb/stb_image_write.h>

#include <vector>

namespace cw {

bool saveScreenshot(const std::filesystem::path& file, int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.string().c_str(), w, h, 3, pixels.data(), w * 3) != 0;
}

} // namespace cw
