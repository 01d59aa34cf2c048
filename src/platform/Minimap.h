#pragma once
// The minimap package: a marker drawn for an object; scripts remove it from used stops.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace cw {

class World;

class MinimapMarker : public ComponentOf<MinimapMarker> {
public:
    Sprite icon;
    std::string color = "#ffcc00";
    float size = 1;
    static void describe(ClassBuilder<MinimapMarker>& c);
};

// The markers to draw: enabled, on active objects, in hierarchy order.
std::vector<Ref<MinimapMarker>> minimapMarkers(const World& world);

} // namespace cw
