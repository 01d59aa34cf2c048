/*
 * Turns the world's objects into a flat list of UI layers and answers questions about presses and
 * cover from it. UiStack::of walks the world once and records each active object that has a
 * rectangle, in world order, so a higher index lies further on top. The other methods work from
 * that list, which does not follow later changes: a changed world needs a new stack. The free
 * functions at the end list the window's own driving controls and hide them while a modal layer is
 * up.
 */
#include "app/window/UiStack.h"

#include <cstdio>
#include <unordered_map>

#include "app/window/DrivingControls.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace cw {

namespace {

// What the window's drawing falls back on for a panel without an Image.
constexpr UiColour kPanel{0.2f, 0.2f, 0.25f, 0.85f};
constexpr float kModalShare = 0.9f;  // of the screen's area

// Climbs from the object to its root and puts each name in front: "/Resume", then "/Pause/Resume",
// then "/Canvas/Pause/Resume".
std::string pathOf(const GameObject& o) {
    std::string p;
    for (const GameObject* g = &o; g; g = g->parent().get()) p = "/" + g->name() + p;
    return p;
}

} // namespace

UiColour uiColour(const std::string& s, UiColour fallback) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fallback;
    // Alpha starts at 255, so the six-digit form is opaque: "#ff8000" runs the loop (7 - 1) / 2 =
    // 3 times and gives about 1, 0.502, 0, 1.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i)
        if (std::sscanf(s.c_str() + 1 + i * 2, "%2x", &v[i]) != 1) return fallback;
    return {static_cast<float>(v[0]) / 255.0f, static_cast<float>(v[1]) / 255.0f, static_cast<float>(v[2]) / 255.0f,
            static_cast<float>(v[3]) / 255.0f};
}

UiStack UiStack::of(World& world) {
    UiStack s;
    // Finds the layer of an object already visited. An ancestor gets into above only if it came
    // earlier in the walk and became a layer itself.
    std::unordered_map<const GameObject*, int> index;
    world.forEachObject([&](GameObject& o) {
        const Looks& l = o.looks();
        if (!l.hasRect || !o.activeInHierarchy()) return;
        UiLayer layer;
        layer.object = ObjectRef(&o);
        layer.path = pathOf(o);
        layer.rect = {l.rect[0], l.rect[1], l.rect[2], l.rect[3]};
        for (const GameObject* g = o.parent().get(); g; g = g->parent().get())
            if (auto it = index.find(g); it != index.end()) layer.above.push_back(it->second);
        // As the window draws it: an Image's picture or colour, else the rectangle's colour.
        Ref<Image> img = o.getComponent<Image>();
        // A picture without a readable colour is drawn untinted, in white, while a plain panel
        // falls back to kPanel. A disabled Image gives no fill at all, even if the object has a
        // colour of its own.
        if (img && img->enabled() && !img->sprite.empty()) {
            layer.sprite = img->sprite.name;
            layer.fill = uiColour(img->color, {1, 1, 1, 1});
            layer.paints = img->fillAmount() > 0 && layer.fill.a > 0;
        } else if ((img && img->enabled()) || (!img && !l.color.empty())) {
            layer.fill = uiColour(img ? img->color : l.color, kPanel);
            layer.paints = (img ? img->fillAmount() : 1.0f) > 0 && layer.fill.a > 0;
        }
        Ref<Button> btn = o.getComponent<Button>();
        Ref<Slider> slider = o.getComponent<Slider>();
        Ref<Toggle> toggle = o.getComponent<Toggle>();
        layer.widget = (btn && btn->enabled() && btn->interactable) || (slider && slider->interactable) ||
                       (toggle && toggle->interactable) || o.getComponent<InputField>();
        layer.control = btn || slider || toggle || o.getComponent<InputField>();
        // A button that cannot be pressed still lies over what is under it.
        if (btn || slider || toggle) layer.paints = true;
        if (Ref<Text> t = o.getComponent<Text>(); t && t->enabled() && !t->text.empty()) {
            layer.text = true;
            layer.caption = t->text;
            layer.textSize = l.textSize > 0 ? l.textSize : 20.0f;
            layer.textColour = uiColour(l.textColor, {1, 1, 1, 1});
        }
        // Taken before the push, so the size is the position this layer is about to get: 0 for the
        // first.
        index[&o] = static_cast<int>(s.layers_.size());
        s.layers_.push_back(std::move(layer));
    });
    return s;
}

bool UiStack::within(int inner, int outer) const {
    if (inner == outer) return true;
    if (inner < 0 || inner >= static_cast<int>(layers_.size())) return false;
    // above holds the whole chain of recorded ancestors, not just the parent, so one pass is
    // enough and no climbing is needed.
    for (int a : layers_[static_cast<size_t>(inner)].above)
        if (a == outer) return true;
    return false;
}

int UiStack::hitAt(float x, float y) const {
    for (int i = static_cast<int>(layers_.size()) - 1; i >= 0; --i) {
        const UiLayer& l = layers_[static_cast<size_t>(i)];
        if (!(l.paints || l.widget) || !l.rect.contains(x, y)) continue;
        if (l.widget) return i;
        // A picture or caption panel inside a widget's tree (an icon on a button) passes it on.
        for (int a : l.above) {
            const UiLayer& up = layers_[static_cast<size_t>(a)];
            // Ancestors are tried nearest first, and one takes the press only where its own
            // rectangle holds the point: the part of an icon that sticks out of its button does
            // not press it.
            if (up.widget && up.rect.contains(x, y)) return a;
        }
        return -1;
    }
    return -1;
}

bool UiStack::overWorld(int i) const {
    if (i < 0 || i >= static_cast<int>(layers_.size())) return false;
    const ControlRect& r = layers_[static_cast<size_t>(i)].rect;
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    // Starts at the layer itself, since its own fill would also hide the world, and goes down;
    // layers above it are not behind it and do not matter.
    for (int j = i; j >= 0; --j) {
        const UiLayer& l = layers_[static_cast<size_t>(j)];
        // paints is also set for buttons, sliders and toggles that have no fill, so the alpha has
        // to show that there is something to see.
        if (l.paints && l.fill.a > 0.01f && l.rect.contains(cx, cy)) return false;
        if (l.paints && !l.sprite.empty() && l.rect.contains(cx, cy)) return false;
    }
    return true;
}

int UiStack::backButton() const {
    // The names form the outer loop, so a ResumeButton that can be pressed wins over a PauseButton
    // even when it comes later in the list.
    for (const char* name : {"ResumeButton", "PauseButton"})
        for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
            const UiLayer& l = layers_[static_cast<size_t>(i)];
            const GameObject* o = l.object.get();
            // Asking hitAt for the button's centre passes over a button covered by a panel, yet
            // keeps one with its own icon on top, because the icon hands the press back to it.
            if (l.widget && o && o->name() == name && hitAt(l.rect.x + l.rect.w / 2, l.rect.y + l.rect.h / 2) == i)
                return i;
        }
    return -1;
}

bool UiStack::modal() const {
    constexpr float kScreen = 1280.0f * 720.0f;
    for (const UiLayer& l : layers_) {
        if (!l.paints) continue;
        // Only the part on the screen counts: x -100 with width 1480 is clipped to 0 and 1280.
        const float w = std::min(l.rect.x + l.rect.w, 1280.0f) - std::max(l.rect.x, 0.0f);
        const float h = std::min(l.rect.y + l.rect.h, 720.0f) - std::max(l.rect.y, 0.0f);
        // Both sides must be positive, or two negative ones would multiply to a positive area. The
        // limit is about 829440, which a full-width panel reaches at a height of 648.
        if (w > 0 && h > 0 && w * h >= kModalShare * kScreen) return true;
    }
    return false;
}

std::vector<OnScreenControl> onScreenControls(const ControlLayout& l, ControlScheme scheme) {
    std::vector<OnScreenControl> c{{"GAS", l.gas}, {"BRAKE", l.brake}, {"speedometer", kSpeedometerRect}};
    switch (scheme) {
    case ControlScheme::Buttons:
        c.push_back({"<", l.left});
        c.push_back({">", l.right});
        break;
    case ControlScheme::Wheel:
        // The square around the round wheel: centre (200, 500) and radius 100 give x 100, y 400
        // and sides of 200.
        c.push_back({"wheel", {l.wheelX - l.wheelRadius, l.wheelY - l.wheelRadius, 2 * l.wheelRadius, 2 * l.wheelRadius}});
        break;
    case ControlScheme::Tilt:
        // The gauge, its label just above it.
        c.push_back({"tilt gauge", l.tilt});
        c.push_back({"TILT", {l.tilt.x, l.tilt.y - 22, 48, 20}});
        break;
    }
    return c;
}

bool onScreenControlsShown(World& world) {
    // Each call builds a fresh stack, but only when the driving controls are shown, as the first
    // test ends the expression otherwise.
    return drivingControlsShown(world) && !UiStack::of(world).modal();
}

} // namespace cw
