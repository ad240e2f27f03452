#pragma once
// Shakes the camera with a named clip every time the player runs into its volume.
#include <ash/core/Core.h>

#include <string>

namespace ash::anim {
class AnimationPlayer;
}

namespace ashgrove {

class FlyHit : public ash::Behaviour {
    ASH_COMPONENT(FlyHit, ash::Behaviour)
public:
    ash::Ref<ash::anim::AnimationPlayer> CameraShake;
    std::string hitName = "Shake";

protected:
    void onTriggerBegin(ash::Collider& other) override;
};

}  // namespace ashgrove
