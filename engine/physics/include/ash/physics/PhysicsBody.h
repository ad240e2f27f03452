#pragma once
// A rigid body moves its object (and the colliders on it and below it) under physics, or,
// when kinematic, follows the object's transform and pushes dynamic bodies out of the way.
#include <ash/core/Component.h>
#include <ash/core/Math.h>
#include <ash/core/Membership.h>

namespace ash {

namespace physics {
class WorldImpl;
struct BodyState;
}  // namespace physics

class PhysicsBody final : public Component {
    ASH_COMPONENT(PhysicsBody, Component)
public:
    ~PhysicsBody() override;

    // Editor-set. Changes take effect at the next physics step, or at once when one of the
    // methods below is called.
    float mass = 1;            // kilograms
    float drag = 0;            // linear damping, 0..1 per second
    float angularDrag = 0.05f; // angular damping, 0..1 per second
    bool useGravity = true;
    bool isKinematic = false;

    // Velocity in metres per second; angular velocity in degrees per second about each world axis.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 degreesPerSecond);
    // An instantaneous change of momentum (newton seconds) at the centre of mass.
    void addImpulse(Vec3 impulse);
    void addImpulseAtPosition(Vec3 impulse, Vec3 worldPoint);
    // A force (newtons) applied during the next physics step.
    void addForce(Vec3 force);
    void setKinematic(bool on);
    bool isSleeping() const;
    void wakeUp();

protected:
    void onEnabled() override;

private:
    friend class physics::WorldImpl;
    Membership<physics::WorldImpl> world_{*this};
    physics::BodyState* state_ = nullptr;
    // Kept while the body is out of the world, and mirrored after each step (reports).
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    Vec3 pendingForce_{0};
};

}  // namespace ash
