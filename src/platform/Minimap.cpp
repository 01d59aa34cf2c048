/*
 * Registers the marker's picture, color and size under their field names, and collects the markers
 * to draw by walking a world's objects.
 */
#include "platform/Minimap.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace cw {

void MinimapMarker::describe(ClassBuilder<MinimapMarker>& c) {
    c.field("icon", &MinimapMarker::icon).field("color", &MinimapMarker::color).field("size", &MinimapMarker::size);
}

std::vector<Ref<MinimapMarker>> minimapMarkers(const World& world) {
    std::vector<Ref<MinimapMarker>> out;
    world.forEachObject([&](GameObject& o) {
        // An inactive object is dropped whole, before its components are searched.
        if (!o.activeInHierarchy()) return;
        for (const Ref<MinimapMarker>& m : o.getComponents<MinimapMarker>())
            if (m->enabled()) out.push_back(m);
    });
    return out;
}

CW_REGISTER(MinimapMarker);

} // namespace cw
