// Physics bodies: joining and leaving the world, their Bullet bodies rebuilt from the colliders
// beneath them, their settings, velocities and impulses.
#include "WorldImpl.h"

#include <ash/core/Behaviour.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/log/Log.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/PhysicsBody.h>

#include <algorithm>
#include <cmath>

namespace ash::physics {

void WorldImpl::addBody(PhysicsBody& rb) {
    if (bodyStates_.count(&rb)) return;
    auto st = std::make_unique<BodyState>();
    BodyState& b = *st;
    b.rb = &rb;
    b.index = bodies_.size();
    b.entry.kind = EntryKind::Body;
    b.entry.body = &b;
    b.compound = std::make_unique<btCompoundShape>(true, 4);
    b.placeholder = std::make_unique<btSphereShape>(0.05f);
    const Transform& t = rb.transform();
    b.pos = t.position();
    b.rot = t.rotation();
    b.motion = std::make_unique<btDefaultMotionState>(toBt(b.pos, b.rot));
    btRigidBody::btRigidBodyConstructionInfo info(1, b.motion.get(), b.placeholder.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.entry);
    b.entry.object = b.body.get();
    bodies_.push_back(&b);
    bodyStates_.emplace(&rb, std::move(st));
    rb.state_ = &b;
    b.body->setLinearVelocity(toBt(rb.velocity_));
    b.body->setAngularVelocity(toBt(glm::radians(rb.angularVelocity_)));
    // Colliders below it that are already in the world join it.
    reresolveSubtree(rb.transform());
}

void WorldImpl::removeBody(PhysicsBody& rb) {
    auto it = bodyStates_.find(&rb);
    if (it == bodyStates_.end()) return;
    BodyState& b = *it->second;
    rb.velocity_ = bodyVelocity(b);
    rb.angularVelocity_ = bodyAngularVelocity(b);
    std::vector<ColliderState*> kids = b.children;
    for (ColliderState* k : kids) unplace(*k);
    if (b.entry.inWorld) removeEntry(b.entry);
    detachJointsOf(*world_, *b.body);
    removeIndexed(bodies_, b);
    rb.state_ = nullptr;
    bodyStates_.erase(it);
    // Its colliders become fixed ones (or join a body further up).
    for (ColliderState* k : kids) place(*k);
    if (ignorePairs_.size()) ignoresDirty_ = true;
}

BodyState* WorldImpl::findBodyFor(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (auto* rb = t->object().getComponent<PhysicsBody>()) {
            auto it = bodyStates_.find(rb);
            if (it != bodyStates_.end()) return it->second.get();
        }
    }
    return nullptr;
}

void WorldImpl::rebuildBody(BodyState& b) {
    b.dirty = false;
    const bool wasIn = b.entry.inWorld;
    if (wasIn) removeEntry(b.entry);
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    const Transform& bt = b.rb->transform();
    const Mat4 bodyM = glm::translate(Mat4(1), bt.position()) * glm::mat4_cast(bt.rotation());
    const Mat4 inv = glm::inverse(bodyM);
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderState& k = *b.children[i];
        k.childIndex = int(i);
        k.pose = k.collider->transform().localToWorld();
        k.poseStamp = ~0ull;  // compared again at the next sync
        k.relPose = inv * k.pose;
        Vec3 p, sc;
        Quat q;
        decompose(k.relPose, p, q, sc);
        b.compound->addChildShape(toBt(p + q * (k.key.desc.center * sc), q), k.shape.get());
        bits |= layerBit(*k.collider);
    }
    b.entry.layerBits = bits;
    b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : b.compound.get());
    b.applied = false;  // mass properties depend on the shape
    applyBodySettings(b);
    addEntry(b.entry);
    if (ignorePairs_.size()) ignoresDirty_ = true;
}

void WorldImpl::applyBodySettings(BodyState& b) {
    PhysicsBody& rb = *b.rb;
    const bool kin = rb.isKinematic;
    if (b.applied && b.mass == rb.mass && b.drag == rb.drag && b.angularDrag == rb.angularDrag &&
        b.useGravity == rb.useGravity && b.kinematic == kin)
        return;
    const bool kinChanged = !b.applied || b.kinematic != kin;
    const bool wasIn = b.entry.inWorld;
    if (wasIn && kinChanged) removeEntry(b.entry);
    btRigidBody& body = *b.body;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity;
    b.kinematic = kin;
    b.applied = true;
    body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kin) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setCcdMotionThreshold(0);
    } else {
        body.setCollisionFlags(flags);
        const float mass = std::max(0.001f, rb.mass);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        // Fast small bodies (a thrown tool) must not pass through thin walls.
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        const float minExt = float(std::min({ext.x(), ext.y(), ext.z()}));
        body.setCcdMotionThreshold(0.5f * minExt);
        body.setCcdSweptSphereRadius(0.4f * minExt);
    }
    if (rb.useGravity && !kin) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (wasIn && kinChanged) addEntry(b.entry);
    // addRigidBody sets world gravity on bodies without the flag; keep ours.
    if (!(rb.useGravity && !kin)) body.setGravity(btVector3(0, 0, 0));
}

void WorldImpl::refreshBody(BodyState& b) {
    ensureStructure();
    applyBodySettings(b);
}

Vec3 WorldImpl::bodyVelocity(const BodyState& b) const { return fromBt(b.body->getLinearVelocity()); }

Vec3 WorldImpl::bodyAngularVelocity(const BodyState& b) const {
    return glm::degrees(fromBt(b.body->getAngularVelocity()));
}

void WorldImpl::setBodyVelocity(BodyState& b, Vec3 v) {
    b.body->setLinearVelocity(toBt(v));
    if (glm::dot(v, v) > 0) b.body->activate(true);
}

void WorldImpl::setBodyAngularVelocity(BodyState& b, Vec3 deg) {
    b.body->setAngularVelocity(toBt(glm::radians(deg)));
    if (glm::dot(deg, deg) > 0) b.body->activate(true);
}

void WorldImpl::bodyImpulse(BodyState& b, Vec3 impulse, const Vec3* worldPoint) {
    refreshBody(b);
    if (b.kinematic) return;
    b.body->activate(true);
    if (worldPoint)
        b.body->applyImpulse(toBt(impulse), toBt(*worldPoint) - b.body->getCenterOfMassPosition());
    else
        b.body->applyCentralImpulse(toBt(impulse));
}

// ---- sync ------------------------------------------------------------------------------------

}  // namespace ash::physics
