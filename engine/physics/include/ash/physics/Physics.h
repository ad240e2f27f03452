#pragma once
// Everything of the physics module in one include.
#include <ash/physics/BoxCollider.h>
#include <ash/physics/CapsuleCollider.h>
#include <ash/physics/CharacterController.h>
#include <ash/physics/Collider.h>
#include <ash/physics/Contact.h>
#include <ash/physics/MeshCollider.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/physics/Rigidbody.h>
#include <ash/physics/SphereCollider.h>

namespace ash {
class Runtime;
namespace physics {
// Registers the physics component kinds and the collision mesh loader; safe to call again.
void install(Runtime& rt);
}  // namespace physics
}  // namespace ash
