#pragma once
// Which camera draws: the enabled camera, in an object active in the hierarchy,
// of highest depth; among equal depths, the one switched on last.
#include "platform/Components.h"
#include "platform/Ref.h"

namespace cw {

class GameObject;
class World;

// Empty when no camera is on.
Ref<Camera> drawingCamera(const World& world);

// The object may have become active or inactive in the hierarchy.
void refreshCameras(GameObject& obj);

} // namespace cw
