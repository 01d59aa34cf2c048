#pragma once
// The layout check of one moment of a screen: what a player sees must be readable,
// on the screen, and pressable one widget at a time.
//   - no two shown widgets a press can reach overlap, nor the window's own driving
//     controls (in every scheme) one another or a widget of the scene;
//   - every caption fits its box, at a contrast of at least 4.5:1 with what is behind it;
//   - every widget and caption lies on the 1280 x 720 screen;
//   - every text field has a caption just above or left of it;
//   - a panel shown at a level's end or failure is on top: nothing of another tree is
//     drawn over it, no widget outside it can be pressed, the window's driving
//     controls are gone.
// No device: text is measured and pictures are read by what the caller gives.
#include <functional>
#include <string>
#include <vector>

#include "app/window/Layout.h"
#include "app/window/UiStack.h"

namespace cw {

struct LayoutRules {
    // Width and height of `text` at `size` pixels, wrapped at `wrap` (0: one line).
    std::function<std::pair<float, float>(const std::string& text, float size, float wrap)> measure;
    // The mean colour of a picture (alpha included); none known: white.
    std::function<UiColour(const std::string& sprite)> picture;
    // The paths of the panels a level shows at its end or failure.
    std::vector<std::string> endPanels;
};

// Contrast ratio of two opaque colours (1 to 21).
float contrastRatio(UiColour a, UiColour b);

// What is wrong, one line each, naming the widgets by path.
std::vector<std::string> checkLayout(World& world, const LayoutRules& rules);

} // namespace cw
