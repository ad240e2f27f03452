#pragma once
// Everything of the physics module in one include.
#include <ash/physics/BoxShape.h>
#include <ash/physics/CapsuleShape.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/Collider.h>
#include <ash/physics/Contact.h>
#include <ash/physics/Joint.h>
#include <ash/physics/MeshShape.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/physics/PhysicsBody.h>
#include <ash/physics/SphereShape.h>

namespace ash {
class Runtime;
namespace physics {
// Registers the physics component kinds and the collision mesh loader; safe to call again.
void install(Runtime& rt);
}  // namespace physics
}  // namespace ash
