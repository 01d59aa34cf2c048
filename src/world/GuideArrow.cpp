/*
 * Each late update takes the first active vehicle, asks goal() where it should head, and places
 * and turns the pointer to match. Progress along the target list lives in reached_, which only
 * moves forward, so a target once passed is not offered again. Marked stops are considered only
 * when no target is left to show.
 */
#include "world/GuideArrow.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/Minimap.h"

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;

// Height is ignored, so a target above or below the coach still counts as near.
float flatDistance(cw::Vec3 a, cw::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
} // namespace

cw::GameObject* GuideArrow::goal(const cw::GameObject& coach) {
    const cw::Vec3 at = coach.position();
    for (int i = reached_; i < targets.size(); ++i) {
        cw::GameObject* t = targets[i].get();
        // A hidden target is skipped without being marked as reached, so it can still become the
        // goal later. Reaching one further on passes it for good: with target 0 hidden and target
        // 1 within `reach`, reached_ becomes 2.
        if (!t || !t->activeInHierarchy()) continue;
        if (flatDistance(t->position(), at) <= reach) {
            reached_ = i + 1;  // passed: the next one is the way on
            continue;
        }
        return t;
    }
    if (!markers) return nullptr;
    cw::GameObject* best = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const cw::Ref<cw::MinimapMarker>& m : cw::minimapMarkers(world())) {
        cw::GameObject& o = m->gameObject();
        float d = flatDistance(o.position(), at);
        if (d < nearest) {
            nearest = d;
            best = &o;
        }
    }
    return best;
}

void GuideArrow::lateUpdate() {
    cw::GameObject* coach = nullptr;
    for (int i = 0; i < vehicles.size() && !coach; ++i)
        if (cw::GameObject* v = vehicles[i].get(); v && v->activeInHierarchy()) coach = v;
    // Runs before the pointer is checked, so targets are counted as reached even with no pointer
    // set.
    cw::GameObject* to = coach ? goal(*coach) : nullptr;
    if (!pointer) return;
    pointer->setActive(to != nullptr);
    if (!to) return;
    cw::Vec3 at = coach->position() + coach->forward() * ahead + cw::Vec3{0, height, 0};
    cw::Vec3 way = to->position() - at;
    pointer->setPosition(at);
    // x comes first because yaw is measured from +z: a goal straight along +x gives 90 degrees.
    pointer->setRotation(cw::Quat::euler(0, std::atan2(way.x, way.z) * kDeg, 0));
}

void GuideArrow::describe(cw::ClassBuilder<GuideArrow>& c) {
    c.field("vehicles", &GuideArrow::vehicles)
        .field("targets", &GuideArrow::targets)
        .field("markers", &GuideArrow::markers)
        .field("pointer", &GuideArrow::pointer)
        .field("height", &GuideArrow::height)
        .field("ahead", &GuideArrow::ahead)
        .field("reach", &GuideArrow::reach);
}

CW_REGISTER(GuideArrow);
