#pragma once
// A flying object that shakes the camera once when it meets the player, and vanishes.
#include <ash/core/Core.h>

namespace ash::anim {
class AnimationPlayer;
}

namespace ashgrove {

class HitFlyMom : public ash::Behaviour {
    ASH_COMPONENT(HitFlyMom, ash::Behaviour)
public:
    ash::Ref<ash::anim::AnimationPlayer> CameraShake;

protected:
    void onTriggerBegin(ash::Collider& other) override;

private:
    bool used_ = false;  // it goes at the end of the frame; one shake until then
};

}  // namespace ashgrove
