/*
 * Ties a collider to its scene's physics world: enabling joins it, and destruction drops it if it
 * is still a member.
 */
#include "WorldImpl.h"

#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/physics/PhysicsBody.h>

namespace ash {

Collider::~Collider() {
    // Going without a disable step (its world is torn down around it): no exit events.
    if (world_) {
        world_->dropCollider(*this);
        world_.release();
    }
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
}

void Collider::onEnabled() {
    world_.join<&physics::WorldImpl::addCollider, &physics::WorldImpl::removeCollider>(
        scene().service<PhysicsWorld>().impl(), *this);
}

PhysicsBody* Collider::attachedBody() const {
    if (state_ && state_->body) return state_->body->rb;
    // Without a body known to the world, the search climbs from the collider's own object to the
    // root, passing over bodies that are not live.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->object().getComponent<PhysicsBody>(); rb && rb->isLive()) return rb;
    return nullptr;
}

}  // namespace ash
