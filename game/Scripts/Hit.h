#pragma once
// The blow of a chaser's hand: the attack clip's event calls Beat() at the moment of the blow;
// it lands only while the hand's trigger volume holds the player (HandTrigger sets isHit).
#include <ash/core/Core.h>

namespace ash::anim {
class AnimationPlayer;
}

namespace ashgrove {

class Hit : public ash::Behaviour {
    ASH_COMPONENT(Hit, ash::Behaviour)
public:
    static constexpr float kBelow = 12, kAbove = 7;  // a blow costs decreaseHealth -12 .. +7
    static constexpr float kOverlayTime = 0.5f;

    bool isHit = false;  // the player is inside the hand's volume
    ash::Ref<ash::anim::AnimationPlayer> CameraShake;
    ash::Ref<ash::SceneObject> HitUI;

    float decreaseHealth() const { return decreaseHealth_; }
    // Public for tests and tools; scenes reach it through the attack clip's event.
    void Beat();

protected:
    void onStart() override;

private:
    void Del();
    float decreaseHealth_ = 0;
};

}  // namespace ashgrove
