#include "Scripts/FirstPersonController.h"

#include "Scripts/AdvancedJoystick.h"
#include "Scripts/GameController.h"
#include "Scripts/PlayerOptions.h"
#include "Scripts/PrefKeys.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/audio/AudioSource.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/Contact.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/render/Camera.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace ashgrove {


void FirstPersonController::describe(ash::TypeBuilder<FirstPersonController>& t) {
    t.state("canControl", &FirstPersonController::canControl)
        .state("isTryFree", &FirstPersonController::isTryFree)
        .state("isStuck", &FirstPersonController::isStuck)
        .state("stuckTrap", &FirstPersonController::stuckTrap)
        .state("moveSpeed", &FirstPersonController::moveSpeed)
        .state("lookSpeed", &FirstPersonController::lookSpeed)
        .field("gravity", &FirstPersonController::gravity)
        .field("joystick", &FirstPersonController::joystick)
        .field("Layer", &FirstPersonController::Layer)
        .state("PlayerInHole", &FirstPersonController::PlayerInHole)
        .state("canCrouch", &FirstPersonController::canCrouch)
        .state("isCrouching", &FirstPersonController::isCrouching)
        .state("playerCamera", &FirstPersonController::playerCamera)
        .field("CameraPivot", &FirstPersonController::CameraPivot)
        .field("minLookAngle", &FirstPersonController::minLookAngle)
        .field("maxLookAngle", &FirstPersonController::maxLookAngle)
        .method("C", &FirstPersonController::C)
        .method("StandUp", &FirstPersonController::StandUp)
        .method("ResC", &FirstPersonController::ResC);
}

bool FirstPersonController::mobileMode(ash::Runtime& rt) {
    if (auto* gc = GameController::Instance.get()) return gc->Mobile();
    return rt.platform().touch;
}

void FirstPersonController::onStart() {
    input().setCursorLocked(true);
    input().setCursorVisible(false);
    controller_ = getComponent<ash::CharacterMover>();
    playerCamera = ash::render::Camera::main(scene());
    if (!controller_) reportMissing("CharacterMover", "is not on the object; the player cannot move");
    if (!playerCamera) reportMissing("playerCamera", "is not set (no main camera in the scene); the view does not pitch");
    float fov = 0;
    if (playerCamera && PlayerOptions::fieldOfView(prefs(), fov)) playerCamera->fieldOfView = fov;
}

void FirstPersonController::onFrame() {
    lookSpeed = PrefKeys::Sen.read(prefs());

    if (mobileMode(runtime())) {
        input().setCursorLocked(false);
        input().setCursorVisible(true);
    }

    // Uses last frame's head room: the ray below refreshes it for the next frame.
    if (isStuck)
        moveSpeed = 0;
    else if (isCrouching)
        moveSpeed = PlayerInHole ? kCoverSpeed : kCrouchSpeed;
    else
        moveSpeed = kStandSpeed;

    if (isCrouching) {
        auto& world = scene().service<ash::PhysicsWorld>();
        PlayerInHole = world.raycast(transform().position(), ash::vec::up, kHeadRoom, Layer).has_value();
    }

    if (input().keyDown(ash::Key::C) && !isStuck && canControl) C();

    HandleMovement();
    HandleLook();
    HandleShake();
}

void FirstPersonController::HandleMovement() {
    if (!canControl) return;

    if (mobileMode(runtime())) {
        if (auto* stick = joystick.get()) {
            moveDirectionX_ = stick->inputDirection.x;
            moveDirectionZ_ = stick->inputDirection.y;
        } else {
            reportMissing("joystick", "is not set; touch movement is off");
            moveDirectionX_ = moveDirectionZ_ = 0;
        }
    } else {
        moveDirectionX_ = input().axis("Horizontal");
        moveDirectionZ_ = input().axis("Vertical");
    }

    ash::Vec3 direction = transform().right() * moveDirectionX_ + transform().forward() * moveDirectionZ_;
    // Only over-long input is shortened: diagonals are no faster, a half-pushed stick walks slower.
    const float sq = glm::dot(direction, direction);
    if (sq > 1) {
        const float len = std::sqrt(sq);
        direction = len > 0.00001f ? direction / len : ash::Vec3(0);
    }

    isWalking_ = moveDirectionX_ != 0 || moveDirectionZ_ != 0;
    // The fall is a constant speed, never accumulated; the ground absorbs it.
    velocity_ = ash::Vec3(direction.x * moveSpeed, gravity, direction.z * moveSpeed);
    if (auto* cc = controller_.get()) cc->move(velocity_ * time().delta());
}

void FirstPersonController::HandleLook() {
    if (time().scale() == 0 || !canControl || mobileMode(runtime())) return;

    // Mouse axes are already per-frame deltas.
    mouseX_ = input().axis("Mouse X") * lookSpeed;
    mouseY_ = input().axis("Mouse Y") * lookSpeed;
    if (PrefKeys::InvertY.on(prefs())) mouseY_ = -mouseY_;

    transform().rotate(ash::vec::up, mouseX_, true);

    verticalRotation_ -= mouseY_;
    if (verticalRotation_ < minLookAngle)
        verticalRotation_ = minLookAngle;
    else if (verticalRotation_ > maxLookAngle)
        verticalRotation_ = maxLookAngle;

    if (auto* cam = playerCamera.get()) cam->transform().setLocalRotation(ash::angleAxisDegrees(verticalRotation_, ash::vec::right));
}

namespace {
constexpr std::string_view kBobClip = "HeadBobAnim2";
constexpr std::string_view kIdleClip = "HeadIdleAnimation";

float shakeStrength(const ash::Prefs& p) {
    const float v = PrefKeys::CameraShake.read(p);
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : PrefKeys::CameraShake.fallback;
}
}  // namespace

bool FirstPersonController::shaking(const ash::anim::AnimationPlayer& pivot) const {
    const std::string& clip = pivot.current();
    return !clip.empty() && clip != kBobClip && clip != kIdleClip && pivot.isPlaying(clip);
}

void FirstPersonController::HandleShake() {
    const float dt = time().delta();
    auto* pivot = CameraPivot.get();
    if (!pivot) reportMissing("CameraPivot", "is not set; the head does not bob");

    // The walk timer runs whatever the pivot does, so the breathing after a blow is the same.
    float idleSpeed = 0.2f;
    if (isWalking_) {
        if (walkTimer_ < 12.5f) walkTimer_ += dt;
    } else if (walkTimer_ > -1) {
        // After a long walk the idle breathing starts fast and slows down; below 0 it runs
        // backwards a little until the timer passes -1.
        walkTimer_ -= dt;
        idleSpeed = walkTimer_ / 7.5f;
    }
    if (!pivot) return;

    // A blow's shake (played on this pivot by Hit, FlyHit, HitFlyMom) plays out whole, with head
    // bob on or off: fading to the head clips or stopping them every frame would cut it.
    if (shaking(*pivot)) {
        if (shakeStrength(prefs()) > 0) return;
        pivot->stop(pivot->current());  // the player switched shaking off
    }
    if (!PrefKeys::HeadBob.on(prefs())) {
        // The player switched head motion off: the head rests where the clips start.
        pivot->stop();
        pivot->transform().setLocalPosition(ash::Vec3(0));
        pivot->transform().setLocalRotation(ash::Quat(1, 0, 0, 0));
        return;
    }
    if (isWalking_) {
        pivot->setSpeed(kBobClip, 1.25f);
        pivot->crossFade(kBobClip);
    } else {
        pivot->setSpeed(kIdleClip, idleSpeed);
        pivot->crossFade(kIdleClip);
    }
}

void FirstPersonController::onAfterFrame() {
    // The animation step has written this frame's shake pose: a weaker shake is that pose
    // scaled towards the rest.
    auto* pivot = CameraPivot.get();
    if (!pivot || !shaking(*pivot)) return;
    const float s = shakeStrength(prefs());
    if (s >= 1) return;
    ash::Transform& t = pivot->transform();
    t.setLocalPosition(t.localPosition() * s);
    t.setLocalRotation(glm::slerp(ash::Quat(1, 0, 0, 0), t.localRotation(), s));
}

ash::anim::AnimationPlayer* FirstPersonController::bodyAnimation() {
    auto* a = getComponent<ash::anim::AnimationPlayer>();
    if (!a) reportMissing("AnimationPlayer", "with \"Crouch\" and \"Stand\" is not on the object; the view does not lower");
    return a;
}

void FirstPersonController::C() {
    if (!canCrouch || !canControl) return;
    if (isCrouching) {
        if (PlayerInHole) return;  // no room to stand
        if (auto* a = bodyAnimation()) a->play("Stand");
    } else {
        if (auto* a = bodyAnimation()) a->play("Crouch");
    }
    callLater("ResC", kCrouchLockout);
    canCrouch = false;
    isCrouching = !isCrouching;
}

void FirstPersonController::StandUp() {
    if (auto* a = bodyAnimation()) a->play("Stand");
    canCrouch = false;
    isCrouching = false;
    callLater("ResC", kCrouchLockout);
}

void FirstPersonController::ResC() { canCrouch = true; }

void FirstPersonController::onControllerHit(const ash::ControllerHit& hit) {
    ash::SceneObject* trap = hit.object;
    if (!trap || !trap->hasTag("beartrap") || isStuck) return;

    if (auto* vorna = scene().find("VornaParent")) {
        if (auto* brain = vorna->getComponent<EnemyAIVorna>()) {
            brain->isHeared = true;
            if (auto* mark = brain->HearObject.get()) mark->setPosition(transform().position());
        } else {
            reportMissing("VornaParent", "has no EnemyAIVorna; the trap alerts nobody");
        }
    }

    isStuck = true;
    stuckTrap = trap;

    if (auto* a = trap->getComponent<ash::anim::AnimationPlayer>()) a->play("Beartrap");
    if (auto* s = trap->getComponent<ash::audio::AudioSource>()) s->play();
}

}  // namespace ashgrove
