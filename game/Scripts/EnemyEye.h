#pragma once
// A chaser's eye: once per frame, whether the chaser can see the player, written into the
// `isLookingPlayer` of the EnemyAI on `enemy`. The player must be near enough, the first thing
// on the line from the eye must be the player's own collider, and the player must be inside
// the eye camera's view.
#include <ash/core/Core.h>

namespace ash::render {
class Camera;
}

namespace ashgrove {

class EnemyEye : public ash::Behaviour {
    ASH_COMPONENT(EnemyEye, ash::Behaviour)
public:
    ash::LayerMask layerMask{};            // the player's collider and what hides the player
    ash::Ref<ash::Transform> myTransform;  // the eye point
    ash::Ref<ash::Transform> target;       // the player
    ash::Ref<ash::render::Camera> cam;     // only its projection is used
    ash::Ref<ash::SceneObject> enemy;      // carries the EnemyAI written
    float seeRange = 200;                  // from the eye; set by the difficulty at start

    float seeDistance() const { return seeDistance_; }
    // This frame's answer (also when it could not be written).
    bool sees() const { return sees_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    bool test();
    float seeDistance_ = 200;  // from its own object
    bool sees_ = false;
};

}  // namespace ashgrove
