#include "WorldImpl.h"

#include <ash/core/Scene.h>
#include <ash/physics/Rigidbody.h>

namespace ash {

Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .state("velocity", &Rigidbody::velocity_)
        .state("angularVelocity", &Rigidbody::angularVelocity_)
        .method("wakeUp", &Rigidbody::wakeUp);
}

void Rigidbody::onEnabled() { scene().service<PhysicsWorld>().impl().addBody(*this); }
void Rigidbody::onDisabled() {
    if (world_) world_->removeBody(*this);
}
void Rigidbody::onDestroying() {
    if (world_) world_->removeBody(*this);
}

Vec3 Rigidbody::velocity() const { return state_ ? world_->bodyVelocity(*state_) : velocity_; }

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (!state_) return;
    world_->refreshBody(*state_);
    world_->setBodyVelocity(*state_, v);
}

Vec3 Rigidbody::angularVelocity() const { return state_ ? world_->bodyAngularVelocity(*state_) : angularVelocity_; }

void Rigidbody::setAngularVelocity(Vec3 deg) {
    angularVelocity_ = deg;
    if (!state_) return;
    world_->refreshBody(*state_);
    world_->setBodyAngularVelocity(*state_, deg);
}

void Rigidbody::addImpulse(Vec3 impulse) {
    if (state_) {
        world_->bodyImpulse(*state_, impulse, nullptr);
        velocity_ = world_->bodyVelocity(*state_);
    } else if (!isKinematic && mass > 0) {
        velocity_ += impulse / mass;
    }
}

void Rigidbody::addImpulseAtPosition(Vec3 impulse, Vec3 worldPoint) {
    if (state_) world_->bodyImpulse(*state_, impulse, &worldPoint);
    else addImpulse(impulse);
}

void Rigidbody::addForce(Vec3 force) { pendingForce_ += force; }

void Rigidbody::setKinematic(bool on) {
    isKinematic = on;
    if (state_) world_->refreshBody(*state_);
}

bool Rigidbody::isSleeping() const { return state_ && !state_->kinematic && !state_->body->isActive(); }

void Rigidbody::wakeUp() {
    if (state_) state_->body->activate(true);
}

}  // namespace ash
