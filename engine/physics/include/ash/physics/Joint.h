#pragma once
// Joints hold two rigid bodies together at an anchor, within limits: a hinge turns about one
// axis, a cone-twist swings inside a cone and twists about its axis (shoulders, hips, necks).
// A joint sits on the object of one body and names the other (`connectedBody`; none: the
// world). It takes hold at the first physics step after both bodies are in the world, from
// the poses they have then, so a template copied in at any pose keeps that pose as its rest.
// A body that leaves the world lets go of its joints; they take hold again when it returns.
#include <ash/core/Behaviour.h>
#include <ash/core/Math.h>

#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace ash {

class PhysicsBody;

namespace physics {
class WorldImpl;
struct JointState;
}  // namespace physics

class Joint : public Behaviour {
    ASH_COMPONENT(Joint, Behaviour)
public:
    ~Joint() override;

    // Editor-set. Changes take effect when the joint next takes hold.
    Ref<PhysicsBody> connectedBody;  // none: jointed to the world
    Vec3 anchor{0};                  // in this object's space
    Vec3 axis{1, 0, 0};              // in this object's space: hinge axis, or the twist axis
    bool enableCollision = false;    // whether the two bodies still collide with each other

    // Holding its bodies together in the simulation now.
    bool isHolding() const;
    // How far the bodies have drifted apart at the anchor, in metres (0 when not holding).
    float anchorGap() const;

protected:
    Joint();
    void onEnabled() override;
    void onDisabled() override;
    void onDestroying() override;
    void onFixedStep() override;

    // The constraint between the bodies (b may be Bullet's fixed body), frames in each body's
    // space; the frames' X axis is the joint's axis.
    virtual std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                                              const btTransform& fb) const = 0;

private:
    friend class physics::WorldImpl;
    void take();
    void release();
    void lost();  // the world removed the constraint (a body or the world went)
    std::unique_ptr<physics::JointState> state_;
};

// Turns about `axis` between lowerLimit and upperLimit degrees from the pose it took hold in.
class HingeJoint final : public Joint {
    ASH_COMPONENT(HingeJoint, Joint)
public:
    float lowerLimit = -90;
    float upperLimit = 90;

protected:
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                                      const btTransform& fb) const override;
};

// Swings up to swingLimit degrees away from `axis` (swingLimit2 in the second direction, when
// given) and twists up to twistLimit degrees either way about it.
class ConeTwistJoint final : public Joint {
    ASH_COMPONENT(ConeTwistJoint, Joint)
public:
    float swingLimit = 45;
    float swingLimit2 = -1;  // below 0: the same as swingLimit
    float twistLimit = 30;

protected:
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                                      const btTransform& fb) const override;
};

}  // namespace ash
