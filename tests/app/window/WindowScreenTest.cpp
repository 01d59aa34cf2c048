// The window on a high-DPI display: the picture is drawn in the drawable's pixels,
// the mouse and the widgets work in window units. Both must land on the same 16:9
// screen, or the picture fills a corner and clicks miss their buttons.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/window/Layout.h"

namespace {

using cw::Letterbox;
using cw::WindowScreen;

struct ScreenCase {
    const char* what;
    int windowW, windowH, drawableW, drawableH;
    cw::PixelRect viewport;  // expected, GL rows from the bottom
};

class WindowScreenCases : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WindowScreenCases, PictureAndMouseLandOnTheSameScreen) {
    const ScreenCase& c = GetParam();
    const WindowScreen s = WindowScreen::of(c.windowW, c.windowH, c.drawableW, c.drawableH);
    const float kx = static_cast<float>(c.drawableW) / static_cast<float>(c.windowW);
    const float ky = static_cast<float>(c.drawableH) / static_cast<float>(c.windowH);
    EXPECT_FLOAT_EQ(s.pixelsPerUnitX, kx);
    EXPECT_FLOAT_EQ(s.pixelsPerUnitY, ky);

    // The viewport fills the drawable's matching part, not the window's size in pixels.
    const cw::PixelRect v = s.viewport(c.drawableH);
    EXPECT_EQ(v.x, c.viewport.x);
    EXPECT_EQ(v.y, c.viewport.y);
    EXPECT_EQ(v.w, c.viewport.w);
    EXPECT_EQ(v.h, c.viewport.h);
    EXPECT_NEAR(static_cast<float>(v.w) * 9, static_cast<float>(v.h) * 16, 16);  // 16:9 within a pixel
    EXPECT_GE(v.x, 0);
    EXPECT_GE(v.y, 0);
    EXPECT_LE(v.x + v.w, c.drawableW);
    EXPECT_LE(v.y + v.h, c.drawableH);
    // The bars on the spare sides are alike.
    EXPECT_LE(std::abs((c.drawableW - v.x - v.w) - v.x), 1);
    EXPECT_LE(std::abs((c.drawableH - v.y - v.h) - v.y), 1);

    // Both letterboxes cover the same part of the window.
    EXPECT_NEAR(s.pixels.x, s.units.x * kx, 0.01f);
    EXPECT_NEAR(s.pixels.y, s.units.y * ky, 0.01f);
    EXPECT_NEAR(s.pixels.width, s.units.width * kx, 0.01f);
    EXPECT_NEAR(s.pixels.height, s.units.height * ky, 0.01f);

    // Where the picture shows a point of the reference screen, the mouse put there
    // (in window units) is on that point.
    for (auto [rx, ry] : {std::pair{0.0f, 0.0f}, {640.0f, 360.0f}, {1210.0f, 650.0f}, {1280.0f, 720.0f}}) {
        const float px = s.pixels.toWindowX(rx), py = s.pixels.toWindowY(ry);
        EXPECT_NEAR(s.mouseRefX(px / kx), rx, 0.01f) << rx;
        EXPECT_NEAR(s.mouseRefY(py / ky), ry, 0.01f) << ry;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowScreenCases,
    ::testing::Values(ScreenCase{"plain display", 1280, 720, 1280, 720, {0, 0, 1280, 720}},
                      ScreenCase{"twice as fine", 1280, 720, 2560, 1440, {0, 0, 2560, 1440}},
                      ScreenCase{"full HD at 2x", 1920, 1080, 3840, 2160, {0, 0, 3840, 2160}},
                      // Wide: bars left and right, in pixels twice the units' width.
                      ScreenCase{"wide at 2x", 1600, 600, 3200, 1200, {533, 0, 2133, 1200}},
                      // Tall: bars above and below; 1.5 pixels a unit.
                      ScreenCase{"tall at 1.5x", 800, 900, 1200, 1350, {0, 337, 1200, 675}}),
    [](const ::testing::TestParamInfo<ScreenCase>& p) {
        std::string n = p.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(WindowScreen, AMinimisedWindowMapsNothingAndDividesByNothing) {
    const WindowScreen s = WindowScreen::of(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(s.pixelsPerUnitX, 1);
    EXPECT_FLOAT_EQ(s.units.scale, 0);
    const cw::PixelRect v = s.viewport(0);
    EXPECT_EQ(v.w, 0);
    EXPECT_EQ(v.h, 0);
    EXPECT_FLOAT_EQ(s.mouseRefX(100), 0);
    EXPECT_TRUE(std::isfinite(s.mouseRefY(100)));
}

} // namespace
