#pragma once
// What the physics world reports: contacts between colliders, hits of a character controller's
// move, and the first hit of a cast. Pointers in these records are valid during the callback
// (or until the next fixed step for a cast result); keep a Ref<> to hold on to a collider.
#include <ash/core/Math.h>

#include <array>
#include <cstdint>

namespace ash {

class Collider;
class PhysicsBody;
class SceneObject;
class CharacterMover;

struct ContactPoint {
    Vec3 point{0};      // world position, on the surface of the other collider
    Vec3 normal{0, 1, 0};  // from the other collider towards this one
    float separation = 0;  // negative while the two overlap
};

// A collision between two solid colliders, seen from one of them ("this" side).
struct Contact {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;       // the other collider
    SceneObject* object = nullptr;      // the other collider's object (not its rigid body's)
    PhysicsBody* physicsBody = nullptr;     // the other collider's rigid body, if any
    Vec3 relativeVelocity{0};           // this side's velocity minus the other's, at the first point
    std::array<ContactPoint, 4> points{};
    int pointCount = 0;
};

// A collider touched by CharacterMover::move, reported to the controller's behaviours.
struct ControllerHit {
    CharacterMover* controller = nullptr;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;      // the touched collider's object
    PhysicsBody* physicsBody = nullptr;
    Vec3 point{0};
    Vec3 normal{0, 1, 0};               // surface normal at the point, towards the controller
    Vec3 moveDirection{0};              // unit direction of the part of the move that hit
    float moveLength = 0;               // how far the whole move asked to go
};

// The first hit of a ray or line cast.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    float distance = 0;                 // from the cast's origin
    Collider* collider = nullptr;
    SceneObject* object = nullptr;      // the hit collider's object, not its rigid body's
    PhysicsBody* physicsBody = nullptr;
};

// How a cast treats trigger colliders. Default follows PhysicsWorld::defaultTriggerHits(),
// which is Ignore unless a scene changes it.
enum class TriggerHits : int { Default, Ignore, Collide };

}  // namespace ash
