#pragma once
// Physics on Bullet, with the vehicle and waypoint packages stepped alongside.
// The host installs it: `world.setPhysics(cw::makeBulletPhysics())`.
//
// One fixed step:
//   1. path followers walk; those that reach the end call their end operation
//   2. the player's vehicle takes the world's driving input
//   3. objects to bodies: colliders and bodies that appeared, changed or went are
//      rebuilt; an object a script moved takes its body there; kinematic bodies follow
//      their objects
//   4. vehicle controllers act on their bodies; drag slows every moving body
//   5. Bullet steps (gravity 9.81 m/s² down)
//   6. bodies to objects: positions, rotations, velocities, vehicle speeds
//   7. chase cameras follow their vehicles; gear buttons show the player's gear
//   8. contact callbacks: trigger exits, enters, stays, then collision enters
// A collider destroyed while touching a trigger reports the exit when it goes.
// Vehicles stand on solid colliders: a level needs one under them, or they fall.
#include "platform/Physics.h"  // makeBulletPhysics()
