/*
 * Moves objects along paths and calls a named operation on their scripts when a walk ends.
 * PathWalker::step starts the followers marked onStart, advances the moving ones through walk and
 * calls finishWalk once all have moved. Point positions are read anew in each step, so a path may
 * move while it is walked. startMove does not rewind: after a finished walk, setPath or
 * setCurrentPoint must reset the index, or the next walk ends at once.
 */
#include "platform/Waypoint.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Script.h"
#include "platform/World.h"

namespace cw {

int PathContainer::pointCount() const {
    return waypoints.empty() ? gameObject().childCount() : waypoints.size();
}

// Passes the index on as given; pointAt is the form that tests the range first.
Vec3 PathContainer::point(int i) const {
    if (waypoints.empty()) return gameObject().child(i)->position();
    return waypoints[i]->position();
}

std::optional<Vec3> PathContainer::pointAt(int i) const {
    if (i < 0 || i >= pointCount()) return std::nullopt;
    ObjectRef at = waypoints.empty() ? ObjectRef(gameObject().children()[static_cast<size_t>(i)])
                                     : waypoints.items()[static_cast<size_t>(i)];
    if (GameObject* o = at.get()) return o->position();
    return std::nullopt;
}

void PathContainer::describe(ClassBuilder<PathContainer>& c) { c.field("waypoints", &PathContainer::waypoints); }

void PathFollower::describe(ClassBuilder<PathFollower>& c) {
    c.field("pathContainer", &PathFollower::pathContainer).field("speed", &PathFollower::speed)
        .field("onStart", &PathFollower::onStart).field("faceDirection", &PathFollower::faceDirection)
        .field("endOperation", &PathFollower::endOperation);
}

// With no path the count is 0, so the loop is skipped and the walk ends in this step. A negative
// speed gives no budget and the object stands still.
bool PathFollower::walk(float dt) {
    const PathContainer* path = pathContainer.get();
    int count = path ? path->pointCount() : 0;
    GameObject& self = gameObject();
    Vec3 pos = self.position();
    Vec3 heading;
    // Leftover distance carries on to the next point, so the pace is the same at every corner.
    float budget = std::max(0.0f, speed * dt);
    while (currentPoint_ < count) {
        std::optional<Vec3> target = path->pointAt(currentPoint_);
        if (!target) {  // a point whose object is gone is passed over
            ++currentPoint_;
            continue;
        }
        Vec3 to = *target - pos;
        float dist = to.length();
        // A point at the current position has no direction, so the heading of the previous stretch
        // is kept.
        if (dist > 1e-6f) heading = to;
        // At speed 2 and dt 0.5 the budget is 1: a point 0.3 away is reached and 0.7 goes to the
        // next. A distance of 0 always passes here, so the division below never sees it.
        if (dist <= budget) {
            pos = *target;
            budget -= dist;
            ++currentPoint_;
            continue;
        }
        pos += to * (budget / dist);
        break;
    }
    self.setPosition(pos);
    // Height is dropped so the object stays upright; on a purely vertical stretch the rotation is
    // left alone.
    Vec3 flat{heading.x, 0, heading.z};
    if (faceDirection && flat.length() > 1e-4f) self.setRotation(Quat::lookRotation(flat));
    if (currentPoint_ < count) return false;
    moving_ = false;
    return true;
}

void PathFollower::finishWalk() {
    if (endOperation.empty()) return;
    // Handles are gathered before the first call, because an operation may add or remove
    // components of this object.
    std::vector<Ref<Script>> targets;
    for (auto& c : gameObject().components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && s->classInfo().op(endOperation)) targets.emplace_back(s);
    World* world = World::current();
    if (targets.empty()) {
        if (world)
            world->warn("warning: " + gameObject().path() + ": PathFollower: no script here has an operation named \"" +
                        endOperation + "\"");
        return;
    }
    for (auto& s : targets)
        if (Script* live = s.get()) live->callOperation(endOperation);
}

void PathWalker::componentAdded(Component& c) {
    if (auto* f = dynamic_cast<PathFollower*>(&c)) followers_.emplace_back(f);
}

void PathWalker::componentRemoved(Component& c) {
    std::erase_if(followers_, [&](const Ref<PathFollower>& r) { return r.serial() == c.serial(); });
}

void PathWalker::step(float dt) {
    std::vector<Ref<PathFollower>> ended;
    for (const auto& ref : followers_) {
        PathFollower* f = ref.get();
        if (!f || !f->enabled() || !f->gameObject().activeInHierarchy()) continue;
        // Fires once per follower, so a later stop() is not undone by the next step.
        if (f->onStart && !f->autoStarted_) {
            f->autoStarted_ = true;
            f->startMove();
        }
        if (!f->moving_) continue;
        // Warns once per walk, since the walk below then ends and clears moving_.
        if (!f->pathContainer)
            if (World* w = World::current()) w->warn("warning: " + f->gameObject().path() + ": PathFollower has no path; walk ended");
        if (f->walk(dt)) ended.push_back(ref);
    }
    // Scripts run after the walk, so what they add or remove cannot disturb it.
    for (const auto& ref : ended)
        if (PathFollower* f = ref.get()) f->finishWalk();
}

CW_REGISTER(PathContainer);
CW_REGISTER(PathFollower);

} // namespace cw
