#pragma once
// Tiny UI scenes built in code: rectangles on the 1280 x 720 screen, with the parts
// the window draws and presses.
#include <array>
#include <string>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace cwtest {

struct UiFixture {
    cw::World& world;

    cw::GameObject& rect(const char* name, std::array<float, 4> r, cw::GameObject* parent = nullptr) {
        cw::GameObject& o = world.create(name, parent ? parent->ref() : cw::ObjectRef());
        o.looks().hasRect = true;
        std::copy(r.begin(), r.end(), o.looks().rect);
        return o;
    }
    // A panel drawn in a colour ("#rrggbbaa").
    cw::GameObject& panel(const char* name, std::array<float, 4> r, const char* colour,
                          cw::GameObject* parent = nullptr) {
        cw::GameObject& o = rect(name, r, parent);
        o.addComponent<cw::Image>().color = colour;
        return o;
    }
    cw::GameObject& button(const char* name, std::array<float, 4> r, const char* caption = "",
                           cw::GameObject* parent = nullptr, const char* colour = "#37474fff") {
        cw::GameObject& o = panel(name, r, colour, parent);
        o.addComponent<cw::Button>();
        if (*caption) label(o, caption);
        return o;
    }
    cw::GameObject& label(cw::GameObject& o, const char* caption, float size = 20, const char* colour = "#ffffff") {
        o.addComponent<cw::Text>().text = caption;
        o.looks().textSize = size;
        o.looks().textColor = colour;
        return o;
    }
};

// Text measured as DejaVu roughly is: 0.6 of the size a letter, one size a line.
inline std::pair<float, float> roughMeasure(const std::string& text, float size, float wrap) {
    const float w = 0.6f * size * static_cast<float>(text.size());
    if (wrap <= 0 || w <= wrap) return {w, size};
    const float lines = std::ceil(w / wrap);
    return {wrap, lines * size};
}

} // namespace cwtest
