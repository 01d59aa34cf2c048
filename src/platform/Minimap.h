#pragma once
// The minimap package: a marker drawn for an object; scripts remove it from used stops.
#include <string>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace cw {

class MinimapMarker : public ComponentOf<MinimapMarker> {
public:
    Sprite icon;
    std::string color = "#ffcc00";
    float size = 1;
    static void describe(ClassBuilder<MinimapMarker>& c);
};

} // namespace cw
