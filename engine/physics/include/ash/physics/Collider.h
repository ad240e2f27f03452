#pragma once
// The base of every collider component. A collider is solid unless it is a trigger; a disabled
// collider (or one on an inactive object) neither collides, triggers nor is hit by casts.
// Colliders on an object with a PhysicsBody, or below it in the hierarchy, move with that body;
// all others are fixed in the world but follow their transform when code or animation moves it.
#include <ash/core/Component.h>
#include <ash/core/Math.h>
#include <ash/core/Membership.h>

#include <cstdint>
#include <vector>

namespace ash {

class PhysicsBody;
struct CollisionMesh;

namespace physics {
class WorldImpl;
struct ColliderState;

// A collider's shape in its object's local space, before the object's scale.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0};
    Vec3 size{1};          // Box: full edge lengths
    float radius = 0.5f;   // Sphere, Capsule
    float height = 2;      // Capsule: total height, caps included
    int axis = 1;          // Capsule: 0 X, 1 Y, 2 Z
    const CollisionMesh* mesh = nullptr;  // Mesh
    bool convex = false;   // Mesh: use its convex hull
};
}  // namespace physics

class Collider : public Component {
    ASH_COMPONENT(Collider, Component)
public:
    ~Collider() override;

    // Editor-set. Changes take effect at the next physics step (or cast); the shape fields here
    // and in the kinds are Tracked, so the world looks at them again only after a write.
    Tracked<Vec3> center{Vec3(0)};  // offset of the shape from the object's origin, in local space
    Tracked<bool> isTrigger{false};

    // The rigid body this collider moves with: the nearest enabled PhysicsBody on its object or
    // an ancestor; nullptr for fixed colliders.
    PhysicsBody* attachedBody() const;

    virtual void describeShape(physics::ShapeDesc& out) const = 0;

    // The collider's surface in world space, appended as triangles (clockwise seen from
    // outside in our left-handed world, as Recast expects upward faces). Used by the navigation bake.
    void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices) const;

protected:
    Collider() = default;
    void onEnabled() override;

private:
    friend class physics::WorldImpl;
    Membership<physics::WorldImpl> world_{*this};
    physics::ColliderState* state_ = nullptr;  // owned by the world
};

}  // namespace ash
