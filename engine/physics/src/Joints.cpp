#include "WorldImpl.h"

#include <ash/core/Scene.h>
#include <ash/physics/Joint.h>
#include <ash/physics/PhysicsBody.h>

#include <algorithm>
#include <cmath>

namespace ash {

namespace physics {

struct JointState {
    WorldImpl* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;  // Bullet's fixed body when jointed to the world
    btTransform fa, fb;        // frames in each body's space
    bool haveFrames = false;
    bool toWorld = false;      // made without a connected body
};

namespace {

Joint* jointOf(btTypedConstraint* c) { return static_cast<Joint*>(c->getUserConstraintPtr()); }

}  // namespace

// A rotation whose X axis is `x` (unit).

static btQuaternion frameRotation(Vec3 x) {
    const Vec3 helper = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    const Vec3 z = glm::normalize(glm::cross(x, helper));
    const Vec3 y = glm::cross(z, x);
    const glm::mat3 m(x, y, z);
    const Quat q = glm::quat_cast(m);
    return {q.x, q.y, q.z, q.w};
}

static btTransform bodyPose(const PhysicsBody& rb) {
    const Transform& t = rb.transform();
    return toBt(t.position(), t.rotation());
}

void detachJointsOf(btDiscreteDynamicsWorld& world, btRigidBody& body) {
    while (body.getNumConstraintRefs() > 0) {
        btTypedConstraint* c = body.getConstraintRef(0);
        world.removeConstraint(c);  // also drops the refs on both bodies
        if (Joint* j = jointOf(c)) WorldImpl::jointLost(*j);
    }
}

void detachAllJoints(btDiscreteDynamicsWorld& world) {
    while (world.getNumConstraints() > 0) {
        btTypedConstraint* c = world.getConstraint(world.getNumConstraints() - 1);
        world.removeConstraint(c);
        if (Joint* j = jointOf(c)) WorldImpl::jointLost(*j);
    }
}

void WorldImpl::jointLost(Joint& j) { j.lost(); }

btRigidBody* WorldImpl::rigidBodyOf(PhysicsBody& rb) {
    if (!rb.state_ || !rb.state_->entry.inWorld) return nullptr;
    return rb.state_->body.get();
}

}  // namespace physics

Joint::Joint() : state_(std::make_unique<physics::JointState>()) {}
Joint::~Joint() { release(); }

void Joint::describe(TypeBuilder<Joint>& t) {
    t.field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("enableCollision", &Joint::enableCollision);
}

void HingeJoint::describe(TypeBuilder<HingeJoint>& t) {
    t.field("lowerLimit", &HingeJoint::lowerLimit).field("upperLimit", &HingeJoint::upperLimit);
}

void ConeTwistJoint::describe(TypeBuilder<ConeTwistJoint>& t) {
    t.field("swingLimit", &ConeTwistJoint::swingLimit)
        .field("swingLimit2", &ConeTwistJoint::swingLimit2)
        .field("twistLimit", &ConeTwistJoint::twistLimit);
}

bool Joint::isHolding() const { return state_->constraint != nullptr; }

float Joint::anchorGap() const {
    const physics::JointState& s = *state_;
    if (!s.constraint) return 0;
    const btVector3 pa = (s.a->getCenterOfMassTransform() * s.fa).getOrigin();
    const btVector3 pb = (s.b->getCenterOfMassTransform() * s.fb).getOrigin();
    return float((pa - pb).length());
}

void Joint::onEnabled() {}  // takes hold at the next physics step, once the scene has set it up
void Joint::onDisabled() { release(); }
void Joint::onDestroying() { release(); }
void Joint::onFixedStep() {
    if (!state_->constraint) take();
}

void Joint::take() {
    physics::JointState& s = *state_;
    if (s.constraint || !isLive()) return;
    auto* own = object().getComponent<PhysicsBody>();
    if (!own || !own->isLive()) return;
    auto& impl = scene().service<PhysicsWorld>().impl();
    impl.ensureStructure();  // bodies enabled this frame join the world now
    btRigidBody* a = physics::WorldImpl::rigidBodyOf(*own);
    PhysicsBody* other = connectedBody.get();
    if (s.haveFrames && !s.toWorld && !other) return;  // its other body is gone: it stays loose
    btRigidBody* b = other ? physics::WorldImpl::rigidBodyOf(*other) : &btTypedConstraint::getFixedBody();
    if (!a || !b || a == b) return;
    if (!s.haveFrames) {
        // The anchor and axis in the world, then in each body's space, from the poses now.
        const Transform& t = transform();
        const Vec3 len = glm::length(axis) > 1e-6f ? axis : Vec3(1, 0, 0);
        const Vec3 worldAxis = glm::normalize(t.rotation() * len);
        btTransform frame(physics::frameRotation(worldAxis), physics::toBt(t.pointToWorld(anchor)));
        const btTransform poseA = physics::bodyPose(*own);
        const btTransform poseB = other ? physics::bodyPose(*other) : btTransform::getIdentity();
        s.fa = poseA.inverse() * frame;
        s.fb = poseB.inverse() * frame;
        s.haveFrames = true;
        s.toWorld = !other;
    }
    s.constraint = makeConstraint(*a, *b, s.fa, s.fb);
    if (!s.constraint) return;
    s.constraint->setUserConstraintPtr(this);
    s.a = a;
    s.b = b;
    s.world = &impl;
    impl.bullet().addConstraint(s.constraint.get(), !enableCollision);
    a->activate(true);
    if (other) b->activate(true);
}

void Joint::release() {
    physics::JointState& s = *state_;
    if (!s.constraint) return;
    if (s.world) s.world->bullet().removeConstraint(s.constraint.get());
    lost();
}

void Joint::lost() {
    physics::JointState& s = *state_;
    s.constraint.reset();
    s.world = nullptr;
    s.a = s.b = nullptr;
}

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                                              const btTransform& fb) const {
    // Bullet's hinge turns about the frames' Z axis: turn our X-axis frames onto it.
    const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    auto h = std::make_unique<btHingeConstraint>(a, b, fa * toZ, fb * toZ);
    h->setLimit(glm::radians(std::min(lowerLimit, upperLimit)), glm::radians(std::max(lowerLimit, upperLimit)));
    return h;
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::makeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                                                  const btTransform& fb) const {
    auto c = std::make_unique<btConeTwistConstraint>(a, b, fa, fb);
    const float s1 = std::clamp(swingLimit, 0.0f, 179.0f);
    const float s2 = swingLimit2 < 0 ? s1 : std::clamp(swingLimit2, 0.0f, 179.0f);
    c->setLimit(glm::radians(s1), glm::radians(s2), glm::radians(std::clamp(twistLimit, 0.0f, 179.0f)));
    return c;
}

}  // namespace ash
