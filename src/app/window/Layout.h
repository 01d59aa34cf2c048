#pragma once
// The game's screen is 1280 x 720 and keeps 16:9 in any window: it is scaled to
// fit and centred, with bars on the two spare sides.
#include <algorithm>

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

} // namespace cw
