#include "WorldImpl.h"

#include <ash/physics/CharacterMover.h>

namespace ash {

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneService(scene), impl_(std::make_unique<physics::WorldImpl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::run(Phase phase, float dt) {
    if (phase == Phase::Fixed && dt > 0) step(dt);
}

void PhysicsWorld::step(float dt) { impl_->step(dt); }
void PhysicsWorld::syncTransforms() { impl_->sync(true); }

Vec3 PhysicsWorld::gravity() const { return physics::fromBt(impl_->bullet().getGravity()); }
void PhysicsWorld::setGravity(Vec3 g) { impl_->setGravity(g); }

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                TriggerHits triggers) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
    const float dist = std::min(maxDistance, 10000.0f);
    const TriggerHits t = triggers == TriggerHits::Default ? defaultTriggers_ : triggers;
    return impl_->cast(origin, origin + direction * (dist / len), mask, t == TriggerHits::Collide);
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, LayerMask mask, TriggerHits triggers) {
    const TriggerHits t = triggers == TriggerHits::Default ? defaultTriggers_ : triggers;
    return impl_->cast(from, to, mask, t == TriggerHits::Collide);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) { impl_->ignore(a, b, ignore); }
bool PhysicsWorld::isIgnoring(const Collider& a, const Collider& b) const { return impl_->isIgnoring(a, b); }

}  // namespace ash
