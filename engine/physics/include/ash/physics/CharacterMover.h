#pragma once
// A capsule that moves only when asked (move), sliding along solid colliders, stepping over
// low steps and standing on walkable slopes. It is itself a collider: casts hit it, triggers
// sense it, and it is never a trigger. The capsule stands upright; height, radius and centre
// may change at any time (crouching), the next move uses the new shape.
#include <ash/physics/Collider.h>

namespace ash {

struct ControllerFlags {
    bool sides = false;  // blocked sideways
    bool above = false;  // hit a ceiling
    bool below = false;  // on the ground
    bool none() const { return !sides && !above && !below; }
};

class CharacterMover final : public Collider {
    ASH_COMPONENT(CharacterMover, Collider)
public:
    // Editor-set.
    Tracked<float> height{2.0f};  // total, caps included
    Tracked<float> radius{0.5f};
    float stepOffset = 0.3f; // highest step climbed without help
    float slopeLimit = 45;   // degrees; steeper surfaces act as walls

    // Moves by `delta` (world units) with collide-and-slide against solid colliders. Every
    // collider touched is reported once per move to the behaviours of this object
    // (Behaviour::onControllerHit). Doing nothing when the controller is not live.
    ControllerFlags move(Vec3 delta);

    bool isGrounded() const { return isGrounded_; }
    Vec3 velocity() const { return velocity_; }  // of the last move, per second of frame time
    ControllerFlags collisionFlags() const { return flags_; }

    void describeShape(physics::ShapeDesc& out) const override;

private:
    friend class physics::WorldImpl;
    bool isGrounded_ = false;
    Vec3 velocity_{0};
    ControllerFlags flags_{};
};

}  // namespace ash
