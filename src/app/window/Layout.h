#pragma once
// The game's screen is 1280 x 720 and keeps 16:9 in any window: it is scaled to
// fit and centred, with bars on the two spare sides.
#include <algorithm>
#include <cmath>
#include <string>

namespace cw {

struct Letterbox {
    float x = 0, y = 0;        // top-left of the game screen in the window
    float width = 0, height = 0;
    float scale = 1;           // window units per reference pixel

    static constexpr float kRefW = 1280.0f, kRefH = 720.0f;

    static Letterbox fit(float windowW, float windowH) {
        Letterbox b;
        b.scale = std::max(0.0f, std::min(windowW / kRefW, windowH / kRefH));
        b.width = kRefW * b.scale;
        b.height = kRefH * b.scale;
        b.x = (windowW - b.width) * 0.5f;
        b.y = (windowH - b.height) * 0.5f;
        return b;
    }
    // A point of the reference screen, in the window.
    float toWindowX(float refX) const { return x + refX * scale; }
    float toWindowY(float refY) const { return y + refY * scale; }
    // A window point back on the reference screen (for hit-testing).
    float toRefX(float winX) const { return scale > 0 ? (winX - x) / scale : 0; }
    float toRefY(float winY) const { return scale > 0 ? (winY - y) / scale : 0; }
};

// A GL viewport: pixels from the bottom-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A window on a display whose pixels are finer than its units (high-DPI): the picture
// is drawn in the drawable's pixels, the mouse and ImGui work in window units. Both
// letterboxes cover the same part of the window.
struct WindowScreen {
    Letterbox units;   // the game screen in window units: the mouse, ImGui's widgets
    Letterbox pixels;  // the same in drawable pixels: the GL viewport
    float pixelsPerUnitX = 1, pixelsPerUnitY = 1;  // what ImGui takes as DisplayFramebufferScale

    static WindowScreen of(int windowW, int windowH, int drawableW, int drawableH) {
        WindowScreen s;
        s.units = Letterbox::fit(static_cast<float>(windowW), static_cast<float>(windowH));
        s.pixels = Letterbox::fit(static_cast<float>(drawableW), static_cast<float>(drawableH));
        if (windowW > 0 && windowH > 0) {
            s.pixelsPerUnitX = static_cast<float>(drawableW) / static_cast<float>(windowW);
            s.pixelsPerUnitY = static_cast<float>(drawableH) / static_cast<float>(windowH);
        }
        return s;
    }
    // The game screen's viewport in a drawable `drawableH` pixels high (GL counts rows from the bottom).
    PixelRect viewport(int drawableH) const {
        PixelRect r;
        r.x = static_cast<int>(std::lround(pixels.x));
        r.w = static_cast<int>(std::lround(pixels.width));
        r.h = static_cast<int>(std::lround(pixels.height));
        r.y = drawableH - static_cast<int>(std::lround(pixels.y)) - r.h;
        return r;
    }
    // The mouse (window units) on the 1280 x 720 reference screen.
    float mouseRefX(float unitX) const { return units.toRefX(unitX); }
    float mouseRefY(float unitY) const { return units.toRefY(unitY); }
};

// A caption fitted to its box: one line if it fits; else wrapped at spaces if that
// fits; else made smaller, down to half its size. `measure(size, wrapWidth)` gives
// the text's width and height at a size (wrapWidth 0: one line). The window draws
// with the font's own measure, the layout check with the same face.
struct FittedText {
    float size = 0;
    float wrap = 0;      // wrap width, or 0 for one line
    float w = 0, h = 0;  // as drawn
    bool fits = false;   // inside the box
};

template <class Measure>
FittedText fitText(const Measure& measure, const std::string& text, float size, float boxW, float boxH) {
    constexpr float kSlack = 0.5f;  // rounding of the glyph advances
    constexpr float kSmallest = 0.5f;
    FittedText f;
    f.size = size;
    auto [w, h] = measure(size, 0.0f);
    auto inside = [&](float tw, float th) { return tw <= boxW + kSlack && th <= boxH + kSlack; };
    if (inside(w, h)) {
        f.w = w, f.h = h, f.fits = true;
        return f;
    }
    if (w > boxW && text.find(' ') != std::string::npos) {
        auto [ww, wh] = measure(size, boxW);
        if (inside(ww, wh)) {
            f.wrap = boxW, f.w = ww, f.h = wh, f.fits = true;
            return f;
        }
    }
    const float shrink = std::max(kSmallest, std::min(w > 0 ? boxW / w : 1.0f, h > 0 ? boxH / h : 1.0f));
    f.size = size * shrink;
    auto [sw, sh] = measure(f.size, 0.0f);
    f.w = sw, f.h = sh;
    f.fits = inside(sw, sh);
    return f;
}

} // namespace cw
