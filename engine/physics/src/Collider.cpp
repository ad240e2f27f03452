#include "WorldImpl.h"

#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/physics/PhysicsBody.h>

namespace ash {

Collider::~Collider() {
    if (world_) world_->removeCollider(*this, true);
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
}

void Collider::onEnabled() { scene().service<PhysicsWorld>().impl().addCollider(*this); }
void Collider::onDisabled() {
    if (world_) world_->removeCollider(*this);
}
void Collider::onDestroying() {
    if (world_) world_->removeCollider(*this);
}

PhysicsBody* Collider::attachedBody() const {
    if (state_ && state_->body) return state_->body->rb;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->object().getComponent<PhysicsBody>(); rb && rb->isLive()) return rb;
    return nullptr;
}

}  // namespace ash
