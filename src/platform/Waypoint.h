#pragma once
// The waypoint package: paths of ordered points and followers that walk them.
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace cw {

// The path's points are `waypoints`, or its child objects in order when that is empty.
class PathContainer : public ComponentOf<PathContainer> {
public:
    Array<ObjectRef> waypoints;
    int pointCount() const;
    Vec3 point(int i) const;
    // Empty when the point is out of range or its object is gone (no warning).
    std::optional<Vec3> pointAt(int i) const;
    static void describe(ClassBuilder<PathContainer>& c);
};

// Walks its own object along a path, stepped once per fixed step (scaled time).
// At the end of the path, or at once for a path without points, it stops and calls
// the operation `endOperation` on the scripts of its own object, once per walk.
class PathFollower : public ComponentOf<PathFollower> {
public:
    Ref<PathContainer> pathContainer;
    float speed = 2;            // metres per second (scaled time)
    bool onStart = false;       // walk as soon as the object is active
    bool faceDirection = true;  // turn (about the vertical) towards the next point
    std::string endOperation;
    void setPath(Ref<PathContainer> path) { pathContainer = path; currentPoint_ = 0; }
    void startMove() { moving_ = true; }
    void stop() { moving_ = false; }
    bool moving() const { return moving_; }
    int currentPoint() const { return currentPoint_; }
    void setCurrentPoint(int p) { currentPoint_ = p; }
    static void describe(ClassBuilder<PathFollower>& c);

    // One fixed step of walking; true when the walk ended in this step.
    bool walk(float dt);
    // Calls `endOperation` on this object's scripts.
    void finishWalk();

private:
    friend class PathWalker;
    bool moving_ = false;
    bool autoStarted_ = false;
    int currentPoint_ = 0;
};

// The path followers of one world, tracked as they join and leave it. Every
// physics system runs `step` once per fixed step.
class PathWalker {
public:
    void componentAdded(Component& c);
    void componentRemoved(Component& c);
    void clear() { followers_.clear(); }
    void step(float dt);

private:
    std::vector<Ref<PathFollower>> followers_;
};

} // namespace cw
