#include "app/window/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace cw {

namespace {

constexpr float kScreenW = 1280, kScreenH = 720;
constexpr float kTouch = 1.0f;       // rectangles sharing an edge do not overlap
constexpr float kMinContrast = 4.5f;
constexpr float kSolid = 0.9f;  // a panel this opaque hides what is under it

std::string box(const ControlRect& r) {
    char b[64];
    std::snprintf(b, sizeof b, "[%g, %g, %g, %g]", r.x, r.y, r.w, r.h);
    return b;
}

bool overlap(const ControlRect& a, const ControlRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kTouch && h > kTouch;
}

bool covers(const ControlRect& outer, const ControlRect& inner) {
    return outer.x <= inner.x + kTouch && outer.y <= inner.y + kTouch && outer.x + outer.w >= inner.x + inner.w - kTouch &&
           outer.y + outer.h >= inner.y + inner.h - kTouch;
}

bool onScreen(const ControlRect& r) {
    return r.x >= -kTouch && r.y >= -kTouch && r.x + r.w <= kScreenW + kTouch && r.y + r.h <= kScreenH + kTouch;
}

float channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(UiColour c) { return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b); }

UiColour over(UiColour top, UiColour under) {
    return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
            top.b * top.a + under.b * (1 - top.a), 1};
}

// What the layer paints, as one colour.
UiColour paintOf(const UiLayer& l, const LayoutRules& rules) {
    if (l.sprite.empty() || !rules.picture) return l.fill;
    const UiColour p = rules.picture(l.sprite);
    return {p.r * l.fill.r, p.g * l.fill.g, p.b * l.fill.b, p.a * l.fill.a};
}

// The least contrast of a caption with what is behind its centre; the 3D view behind
// a see-through panel (or the plate of one straight over it) may be anything from black to white.
float captionContrast(const UiStack& s, int i, const LayoutRules& rules) {
    const UiLayer& t = s.layers()[static_cast<size_t>(i)];
    const float cx = t.rect.x + t.rect.w / 2, cy = t.rect.y + t.rect.h / 2;
    std::vector<UiColour> behind;  // top first
    for (int j = i; j >= 0; --j) {
        const UiLayer& l = s.layers()[static_cast<size_t>(j)];
        if (!l.paints || !l.rect.contains(cx, cy)) continue;
        behind.push_back(paintOf(l, rules));
        if (behind.back().a >= 0.999f) break;
    }
    // Straight over the 3D view the window puts a plate under it.
    if (behind.empty()) behind.push_back(kWorldPlate);
    float least = 21;
    for (UiColour world : {UiColour{0, 0, 0, 1}, UiColour{1, 1, 1, 1}}) {
        UiColour c = world;
        for (auto it = behind.rbegin(); it != behind.rend(); ++it) c = over(*it, c);
        least = std::min(least, contrastRatio(over(t.textColour, c), c));
    }
    return least;
}

} // namespace

float contrastRatio(UiColour a, UiColour b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<std::string> checkLayout(World& world, const LayoutRules& rules) {
    std::vector<std::string> out;
    const UiStack s = UiStack::of(world);
    const auto& L = s.layers();
    const int n = static_cast<int>(L.size());
    auto at = [&](int i) -> const UiLayer& { return L[static_cast<size_t>(i)]; };

    // A widget is shown when something of it can be seen: no painted layer of another
    // tree lies wholly over it.
    std::vector<bool> shown(L.size(), false);
    for (int i = 0; i < n; ++i) {
        if (!at(i).widget) continue;
        bool hidden = false;
        for (int j = i + 1; j < n && !hidden; ++j)
            hidden = at(j).paints && !s.within(j, i) && !s.within(i, j) && covers(at(j).rect, at(i).rect);
        shown[static_cast<size_t>(i)] = !hidden;
    }

    // Every control (pressable or not) and every icon lies on the screen.
    for (int i = 0; i < n; ++i) {
        const UiLayer& a = at(i);
        const bool icon = !a.sprite.empty() && a.rect.w < kScreenW && a.rect.h < kScreenH;
        if ((a.control || icon) && !onScreen(a.rect))
            out.push_back(a.path + " " + box(a.rect) + " runs off the 1280x720 screen");
    }

    for (int i = 0; i < n; ++i) {
        const UiLayer& a = at(i);
        if (!shown[static_cast<size_t>(i)]) continue;
        // Another widget over or under it, or a panel over part of it.
        for (int j = i + 1; j < n; ++j) {
            const UiLayer& b = at(j);
            if (!overlap(a.rect, b.rect) || s.within(j, i) || s.within(i, j)) continue;
            if (b.widget && shown[static_cast<size_t>(j)])
                out.push_back(b.path + " " + box(b.rect) + " overlaps widget " + a.path + " " + box(a.rect));
            else if (b.paints && !b.widget)
                out.push_back(b.path + " " + box(b.rect) + " lies over part of widget " + a.path + " " + box(a.rect));
        }
    }

    // A text field says what it asks for: a caption just above it or just left of it (a
    // first start shows it empty, and typed text only says what was typed).
    constexpr float kCaptionGap = 16;
    for (int i = 0; i < n; ++i) {
        const UiLayer& f = at(i);
        const GameObject* o = f.object.get();
        if (!shown[static_cast<size_t>(i)] || !o || !o->getComponent<InputField>()) continue;
        bool named = false;
        for (int j = 0; j < n && !named; ++j) {
            const ControlRect& c = at(j).rect;
            if (!at(j).text || s.within(j, i) || at(j).caption.empty()) continue;
            const bool across = std::min(c.x + c.w, f.rect.x + f.rect.w) - std::max(c.x, f.rect.x) > kTouch;
            const bool along = std::min(c.y + c.h, f.rect.y + f.rect.h) - std::max(c.y, f.rect.y) > kTouch;
            const float below = f.rect.y - (c.y + c.h), right = f.rect.x - (c.x + c.w);
            named = (across && below >= -kTouch && below <= kCaptionGap) || (along && right >= -kTouch && right <= kCaptionGap);
        }
        if (!named) out.push_back("text field " + f.path + " " + box(f.rect) + " has no caption saying what it asks for");
    }

    // The window's own controls, in each scheme a player may choose.
    if (onScreenControlsShown(world)) {
        const ControlLayout layout = sceneControlLayout(world);
        for (ControlScheme scheme : {ControlScheme::Buttons, ControlScheme::Tilt, ControlScheme::Wheel}) {
            const auto controls = onScreenControls(layout, scheme);
            const char* schemeName = scheme == ControlScheme::Buttons ? "buttons" : scheme == ControlScheme::Tilt ? "tilt" : "wheel";
            for (size_t c = 0; c < controls.size(); ++c) {
                const std::string name = std::string("the window's ") + controls[c].name + " (" + schemeName + ") " +
                                         box(controls[c].rect);
                if (!onScreen(controls[c].rect)) out.push_back(name + " runs off the screen");
                for (size_t d = c + 1; d < controls.size(); ++d)
                    if (overlap(controls[c].rect, controls[d].rect))
                        out.push_back(name + " overlaps the window's " + controls[d].name + " " + box(controls[d].rect));
                for (int i = 0; i < n; ++i) {
                    const UiLayer& w = at(i);
                    // The scene's own pedal or arrow the control was put on is the same control;
                    // its wheel picture counts as a control too.
                    const bool control = (w.widget && shown[static_cast<size_t>(i)]) ||
                                         (w.paints && w.object.get() && sceneControlName(w.object.get()->name()));
                    // A picture of the scene's own (a gear indicator, an icon) under the window's pedal muddles both.
                    const bool picture = !control && w.paints && !w.sprite.empty() && w.object.get() &&
                                         !sceneControlName(w.object.get()->name());
                    if ((!control && !picture) || !overlap(controls[c].rect, w.rect) || covers(w.rect, controls[c].rect)) continue;
                    out.push_back(name + (control ? " overlaps widget " : " is drawn over picture ") + w.path + " " + box(w.rect));
                }
            }
        }
    }

    for (int i = 0; i < n; ++i) {
        const UiLayer& t = at(i);
        if (!t.text) continue;
        // Hidden under another tree's opaque panel: not seen, not checked.
        bool hidden = false;
        for (int j = i + 1; j < n && !hidden; ++j)
            hidden = at(j).paints && paintOf(at(j), rules).a >= 0.999f && !s.within(j, i) && covers(at(j).rect, t.rect);
        if (hidden) continue;
        const std::string what = "caption \"" + t.caption + "\" of " + t.path + " " + box(t.rect);
        if (!onScreen(t.rect)) out.push_back(what + " runs off the 1280x720 screen");
        if (rules.measure) {
            const auto measure = [&](float size, float wrap) { return rules.measure(t.caption, size, wrap); };
            const FittedText f = fitText(measure, t.caption, t.textSize, t.rect.w, t.rect.h);
            if (!f.fits) {
                char b[96];
                std::snprintf(b, sizeof b, " does not fit: %.0fx%.0f at size %.0f", f.w, f.h, f.size);
                out.push_back(what + b);
            }
            // The letters as drawn (centred in the box) over the edge of a picture or panel
            // under them, a padlock on a level button say: hard to read, one over the other.
            const ControlRect inked{t.rect.x + (t.rect.w - f.w) / 2, t.rect.y + (t.rect.h - f.h) / 2, f.w, f.h};
            for (int j = i - 1; j >= 0; --j) {
                if (!at(j).paints || !overlap(at(j).rect, inked)) continue;
                // What the letters sit on: a plain panel, or the picture of their own button;
                // through a see-through one what lies under it still shows.
                if (covers(at(j).rect, inked) && (at(j).sprite.empty() || s.within(i, j))) {
                    if (paintOf(at(j), rules).a >= kSolid) break;
                    continue;
                }
                out.push_back(what + " is written over " + at(j).path + " " + box(at(j).rect));
            }
        }
        const float contrast = captionContrast(s, i, rules);
        if (contrast >= 0 && contrast < kMinContrast) {
            char b[64];
            std::snprintf(b, sizeof b, " has contrast %.2f:1 with what is behind it", contrast);
            out.push_back(what + b);
        }
    }

    // A cover over the whole screen (a loading screen, a modal backdrop) has nothing of
    // another tree drawn over it that a press could reach.
    for (int c = 0; c < n; ++c) {
        const UiLayer& cover = at(c);
        if (!cover.paints || paintOf(cover, rules).a < 0.5f || cover.rect.w * cover.rect.h < 0.9f * kScreenW * kScreenH)
            continue;
        for (int j = c + 1; j < n; ++j) {
            // A pop-up's widget sits on its own card, drawn after the cover.
            const auto& up = at(j).above;
            if (std::any_of(up.begin(), up.end(), [&](int a) { return a > c && at(a).paints; })) continue;
            if (at(j).widget && !s.within(j, c) && overlap(at(j).rect, cover.rect) &&
                s.hitAt(at(j).rect.x + at(j).rect.w / 2, at(j).rect.y + at(j).rect.h / 2) == j)
                out.push_back("widget " + at(j).path + " " + box(at(j).rect) + " can be pressed over the cover " + cover.path);
        }
    }

    // Two end panels may show at once where a level is both lost and won: either on top.
    std::vector<int> ends;
    for (const std::string& path : rules.endPanels)
        for (int i = 0; i < n; ++i)
            if (at(i).path == path) ends.push_back(i);
    auto inEnd = [&](int j) { return std::any_of(ends.begin(), ends.end(), [&](int e) { return s.within(j, e); }); };
    for (int p : ends) {
        const UiLayer& panel = at(p);
        const std::string& path = panel.path;
        for (int j = p + 1; j < n; ++j)
            if ((at(j).paints || at(j).text) && !inEnd(j) && overlap(at(j).rect, panel.rect))
                out.push_back(at(j).path + " " + box(at(j).rect) + " is drawn over " + path);
        for (int i = 0; i < n; ++i) {
            if (!at(i).widget || inEnd(i)) continue;
            const UiLayer& w = at(i);
            if (s.hitAt(w.rect.x + w.rect.w / 2, w.rect.y + w.rect.h / 2) == i)
                out.push_back("widget " + w.path + " " + box(w.rect) + " can still be pressed while " + path + " shows");
        }
        if (onScreenControlsShown(world)) out.push_back("the window's driving controls are shown over " + path);
    }
    return out;
}

} // namespace cw
