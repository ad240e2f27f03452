#pragma once
// The electric gun: its energy (drained by firing, refilled at power points), the beam, the
// spinning barrel and the on-screen gauge.
#include <ash/core/Core.h>

namespace ash {
class Image;
namespace anim {
class AnimationPlayer;
}
}  // namespace ash

namespace ashgrove {

class ElectricGunShoot : public ash::Behaviour {
    ASH_COMPONENT(ElectricGunShoot, ash::Behaviour)
public:
    static constexpr float kDrainRate = 0.25f;  // energy per second of firing: a full gun lasts 4 s
    static constexpr float kSettleRate = 10;    // how fast the barrel returns to rest
    static constexpr const char* kSpinClip = "GunSpin";

    ash::Ref<ash::anim::AnimationPlayer> ElectricGunPart;
    float EnergyAmount = 0;  // 0..1
    ash::Ref<ash::SceneObject> Electric;
    ash::Ref<ash::SceneObject> ElectricShoot;
    ash::Ref<ash::SceneObject> ShootText;
    ash::Ref<ash::Image> Ammo;

    // The on-screen fire button: pressed, released.
    void Up() { isHolding = true; }
    void Down() { isHolding = false; }
    bool holding() const { return isHolding; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    bool isHolding = false;
    ash::Quat initialLocalRotation{1, 0, 0, 0};
};

}  // namespace ashgrove
