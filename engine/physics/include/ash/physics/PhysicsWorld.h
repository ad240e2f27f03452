#pragma once
// The physics of one scene: made on first use (scene.service<PhysicsWorld>()), stepped in each
// fixed step (Phase::Fixed): transforms of fixed and kinematic colliders are read, the world is
// simulated, dynamic bodies write their pose back, then contact callbacks run.
//
// Casts and triggers: casts ignore trigger colliders unless the call (or the scene's
// defaultTriggerHits) says otherwise. Casts see the world as of the last step plus colliders
// added since; call syncTransforms() to cast against objects moved earlier in the same frame.
#include <ash/core/Layers.h>
#include <ash/core/Math.h>
#include <ash/core/Scene.h>
#include <ash/physics/Contact.h>

#include <memory>
#include <optional>

namespace ash {

class Collider;

namespace physics {
class WorldImpl;
}

class PhysicsWorld final : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void run(Phase phase, float dt) override;

    // One simulation step of dt seconds (what each fixed step runs).
    void step(float dt);
    // Reads every collider's transform and settings into the world now.
    void syncTransforms();

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    TriggerHits defaultTriggerHits() const { return defaultTriggers_; }
    void setDefaultTriggerHits(TriggerHits t) { defaultTriggers_ = (t == TriggerHits::Default ? TriggerHits::Ignore : t); }

    // First hit along a ray from origin in direction (need not be unit) up to maxDistance.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask mask = Layers::defaultCastMask(),
                                      TriggerHits triggers = TriggerHits::Default);
    // First hit on the segment from `from` to `to`.
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, LayerMask mask = Layers::defaultCastMask(),
                                       TriggerHits triggers = TriggerHits::Default);

    // From now on a and b pass through each other (and do not sense each other as triggers).
    // For colliders that share a rigid body with others, the whole bodies ignore each other.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoring(const Collider& a, const Collider& b) const;

    physics::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics::WorldImpl> impl_;
    TriggerHits defaultTriggers_ = TriggerHits::Ignore;
};

}  // namespace ash
