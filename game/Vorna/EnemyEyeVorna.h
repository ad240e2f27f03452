#pragma once
// Vorna's eye: once per frame, whether the player is inside her view cone, near enough and
// not hidden behind anything on the obstacle layers; written into her brain's
// `isLookingPlayer`. While she sees the player her roar object is shown; it is hidden once she
// sees them no more and her chase is over.
#include <ash/core/Core.h>

namespace ashgrove {

class EnemyAIVorna;

class EnemyEyeVorna : public ash::Behaviour {
    ASH_COMPONENT(EnemyEyeVorna, ash::Behaviour)
public:
    ash::Ref<ash::Transform> target;
    float viewDistance = 10;  // from its own object; set by the stored difficulty every frame
    float viewAngle = 45;     // full opening of the cone
    ash::Ref<ash::SceneObject> Roar;
    ash::Ref<ash::Transform> myTransform;
    ash::LayerMask ObstacleMask{};  // must not hold the player's own collider
    ash::Ref<EnemyAIVorna> vorna;
    bool isSeen = false;

    bool sightTest();  // public for tests; the frame step writes its answer

protected:
    void onEnabled() override;
    void onFrame() override;

private:
    bool wasSee_ = false;
};

}  // namespace ashgrove
