#pragma once
// The waypoint package: paths of ordered points and followers that walk them.
#include <string>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace cw {

// The path's points are its child objects, in order.
class PathContainer : public ComponentOf<PathContainer> {
public:
    Array<ObjectRef> waypoints;  // when empty, the children are the points
    int pointCount() const;
    Vec3 point(int i) const;
    static void describe(ClassBuilder<PathContainer>& c);
};

class PathFollower : public ComponentOf<PathFollower> {
public:
    Ref<PathContainer> pathContainer;
    float speed = 2;            // metres per second (scaled time)
    bool onStart = false;       // walk as soon as the object is active
    bool faceDirection = true;
    std::string endOperation;   // called on this object's scripts at the end of the path
    void setPath(Ref<PathContainer> path) { pathContainer = path; currentPoint_ = 0; }
    void startMove() { moving_ = true; }
    void stop() { moving_ = false; }
    bool moving() const { return moving_; }
    int currentPoint() const { return currentPoint_; }
    void setCurrentPoint(int p) { currentPoint_ = p; }
    static void describe(ClassBuilder<PathFollower>& c);

private:
    bool moving_ = false;
    int currentPoint_ = 0;
};

} // namespace cw
