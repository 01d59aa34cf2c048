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

// The object has just become active in the hierarchy: its enabled cameras switch on.
void noteCamerasSwitchedOn(GameObject& obj);

} // namespace cw
