#include "WorldImpl.h"

#include <ash/core/Scene.h>
#include <ash/physics/PhysicsBody.h>

namespace ash {

PhysicsBody::~PhysicsBody() { world_.leave(); }

void PhysicsBody::describe(TypeBuilder<PhysicsBody>& t) {
    t.field("mass", &PhysicsBody::mass)
        .field("drag", &PhysicsBody::drag)
        .field("angularDrag", &PhysicsBody::angularDrag)
        .field("useGravity", &PhysicsBody::useGravity)
        .field("isKinematic", &PhysicsBody::isKinematic)
        .state("velocity", &PhysicsBody::velocity_)
        .state("angularVelocity", &PhysicsBody::angularVelocity_)
        .method("wakeUp", &PhysicsBody::wakeUp);
}

void PhysicsBody::onEnabled() {
    world_.join<&physics::WorldImpl::addBody, &physics::WorldImpl::removeBody>(scene().service<PhysicsWorld>().impl(),
                                                                               *this);
}

Vec3 PhysicsBody::velocity() const { return state_ ? world_->bodyVelocity(*state_) : velocity_; }

void PhysicsBody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (!state_) return;
    world_->refreshBody(*state_);
    world_->setBodyVelocity(*state_, v);
}

Vec3 PhysicsBody::angularVelocity() const { return state_ ? world_->bodyAngularVelocity(*state_) : angularVelocity_; }

void PhysicsBody::setAngularVelocity(Vec3 deg) {
    angularVelocity_ = deg;
    if (!state_) return;
    world_->refreshBody(*state_);
    world_->setBodyAngularVelocity(*state_, deg);
}

void PhysicsBody::addImpulse(Vec3 impulse) {
    if (state_) {
        world_->bodyImpulse(*state_, impulse, nullptr);
        velocity_ = world_->bodyVelocity(*state_);
    } else if (!isKinematic && mass > 0) {
        velocity_ += impulse / mass;
    }
}

void PhysicsBody::addImpulseAtPosition(Vec3 impulse, Vec3 worldPoint) {
    if (state_) world_->bodyImpulse(*state_, impulse, &worldPoint);
    else addImpulse(impulse);
}

void PhysicsBody::addForce(Vec3 force) { pendingForce_ += force; }

void PhysicsBody::setKinematic(bool on) {
    isKinematic = on;
    if (state_) world_->refreshBody(*state_);
}

bool PhysicsBody::isSleeping() const { return state_ && !state_->kinematic && !state_->body->isActive(); }

void PhysicsBody::wakeUp() {
    if (state_) state_->body->activate(true);
}

}  // namespace ash
