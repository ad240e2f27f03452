// Queries of the world: ray and line casts against colliders by layer.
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

namespace {

constexpr float kMaxCast = 10000.0f;

// Casts: skips entries off the mask (and triggers unless asked), resolves compound children.
struct CastCallback final : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    bool triggers;
    Collider* hit = nullptr;
    btVector3 normal{0, 1, 0};

    CastCallback(std::uint32_t m, bool t) : mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = WorldImpl::entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e) return false;
        if (e->kind == EntryKind::Body) return (e->layerBits & mask) && !e->body->children.empty();
        if (e->kind == EntryKind::Trigger && !triggers) return false;
        return (layerBit(*e->collider->collider) & mask) != 0;  // the layer as it is now
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = WorldImpl::colliderOf(r.m_collisionObject, child);
        if (!c || !(layerBit(*c) & mask)) return m_closestHitFraction;
        hit = c;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> WorldImpl::cast(Vec3 from, Vec3 to, LayerMask mask, bool hitTriggers) {
    ensureStructure();
    Vec3 d = to - from;
    const float len = glm::length(d);
    if (!(len > 1e-7f)) return std::nullopt;
    if (len > kMaxCast) to = from + d * (kMaxCast / len);
    CastCallback cb(mask.bits, hitTriggers);
    const btVector3 a = toBt(from), b = toBt(to);
    world_->rayTest(a, b, cb);
    if (!cb.hit) return std::nullopt;
    RaycastHit h;
    h.collider = cb.hit;
    h.object = &cb.hit->object();
    h.physicsBody = cb.hit->attachedBody();
    h.distance = glm::length(to - from) * float(cb.m_closestHitFraction);
    h.point = from + (to - from) * float(cb.m_closestHitFraction);
    btVector3 n = cb.normal;
    if (n.length2() > 0) n.normalize();
    h.normal = fromBt(n);
    return h;
}

// ---- ignoring --------------------------------------------------------------------------------

}  // namespace ash::physics
