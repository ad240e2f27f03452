#pragma once
// The player's body: walking, mouse look, crouching under cover, head motion, and getting
// caught in bear traps.
#include <ash/core/Core.h>

namespace ash {
class CharacterMover;
namespace render {
class Camera;
}
namespace anim {
class AnimationPlayer;
}
}  // namespace ash

namespace ashgrove {

class SimpleJoystick;

class FirstPersonController : public ash::Behaviour {
    ASH_COMPONENT(FirstPersonController, ash::Behaviour)
public:
    static constexpr float kStandSpeed = 5.25f;
    static constexpr float kCrouchSpeed = 1.0f;
    static constexpr float kCoverSpeed = 2.0f;  // crouched with something overhead
    static constexpr float kHeadRoom = 1.75f;
    static constexpr float kCrouchLockout = 0.2f;

    bool canControl = true;
    bool isTryFree = false;
    bool isStuck = false;
    // The trap that caught the player (while isStuck): only that one may let go.
    ash::Ref<ash::SceneObject> stuckTrap;
    float moveSpeed = 5;
    float lookSpeed = 2;
    float gravity = -9.81f;
    ash::Ref<SimpleJoystick> joystick;
    ash::LayerMask Layer{};
    bool PlayerInHole = false;
    bool canCrouch = true;
    bool isCrouching = false;
    ash::Ref<ash::render::Camera> playerCamera;
    ash::Ref<ash::anim::AnimationPlayer> CameraPivot;
    float minLookAngle = -90;
    float maxLookAngle = 90;

    // Toggles crouching; at most once per lock-out.
    void C();
    // Forced stand-up (caught by the antagonist): no head-room test.
    void StandUp();

    // The touch build: the game controller's flag, or the device's when there is no controller.
    static bool mobileMode(ash::Runtime& rt);

    float verticalRotation() const { return verticalRotation_; }
    bool isWalking() const { return isWalking_; }
    float walkTimer() const { return walkTimer_; }

protected:
    void onStart() override;
    void onFrame() override;
    void onAfterFrame() override;
    void onControllerHit(const ash::ControllerHit& hit) override;

private:
    void ResC();
    void HandleMovement();
    void HandleLook();
    void HandleShake();
    // A clip other than the head's own is playing on the pivot: a blow's shake, which the head
    // motion leaves alone until it is over.
    bool shaking(const ash::anim::AnimationPlayer& pivot) const;
    ash::anim::AnimationPlayer* bodyAnimation();

    float moveDirectionX_ = 0;
    float moveDirectionZ_ = 0;
    float mouseX_ = 0;
    float mouseY_ = 0;
    bool isWalking_ = false;
    float walkTimer_ = 0;
    ash::Vec3 velocity_{0};
    ash::Ref<ash::CharacterMover> controller_;
    float verticalRotation_ = 0;
};

}  // namespace ashgrove
