#include "Vorna/EnemyAIVorna.h"

#include "Scripts/DifficultyTable.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Scripts/PrefKeys.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/audio/AudioSource.h>
#include <ash/core/Random.h>
#include <ash/nav/NavAgent.h>
#include <ash/physics/Collider.h>
#include <ash/physics/Contact.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/render/Camera.h>
#include <ash/render/HeadLookAt.h>
#include <ash/time/Time.h>

#include <algorithm>
#include <cmath>

namespace ashgrove {

void EnemyAIVorna::describe(ash::TypeBuilder<EnemyAIVorna>& t) {
    t.field("Text", &EnemyAIVorna::Text)
        .field("arrowHitName", &EnemyAIVorna::arrowHitName)
        .field("Hit", &EnemyAIVorna::Hit)
        .field("Jumpscare", &EnemyAIVorna::Jumpscare)
        .field("LookTransform", &EnemyAIVorna::LookTransform)
        .field("HUD", &EnemyAIVorna::HUD)
        .field("Ragdoll", &EnemyAIVorna::Ragdoll)
        .field("RagdollSP", &EnemyAIVorna::RagdollSP)
        .field("BearTrapSP", &EnemyAIVorna::BearTrapSP)
        .field("BearTrap", &EnemyAIVorna::BearTrap)
        .field("BearTrapNM", &EnemyAIVorna::BearTrapNM)
        .field("HearObject", &EnemyAIVorna::HearObject)
        .field("Player", &EnemyAIVorna::Player)
        .field("VornaVoice", &EnemyAIVorna::VornaVoice)
        .field("Nav", &EnemyAIVorna::Nav)
        .field("Spawn", &EnemyAIVorna::Spawn)
        .field("Anim", &EnemyAIVorna::Anim)
        .field("Agent", &EnemyAIVorna::Agent)
        .field("Layer", &EnemyAIVorna::Layer)
        .field("Ray", &EnemyAIVorna::Ray)
        .field("maxSpeed", &EnemyAIVorna::maxSpeed)
        .field("maxAnim", &EnemyAIVorna::maxAnim)
        .field("Target", &EnemyAIVorna::Target)
        .state("SeePlayer", &EnemyAIVorna::SeePlayer)
        .state("isLookingPlayer", &EnemyAIVorna::isLookingPlayer)
        .state("isKilled", &EnemyAIVorna::isKilled)
        .state("isStop", &EnemyAIVorna::isStop)
        .state("isHeared", &EnemyAIVorna::isHeared)
        .state("isOpeningDoor", &EnemyAIVorna::isOpeningDoor)
        .state("isBearTrapNear", &EnemyAIVorna::isBearTrapNear)
        .state("Shock", &EnemyAIVorna::Shock)
        .state("isJumpscareActive", &EnemyAIVorna::isJumpscareActive_)
        .state("Timer", &EnemyAIVorna::Timer_)
        .state("RagdollTemp", &EnemyAIVorna::RagdollTemp_)
        .method("NewNav", &EnemyAIVorna::NewNav)
        .method("SpawnEnemy", &EnemyAIVorna::SpawnEnemy)
        .method("TryOpen", &EnemyAIVorna::TryOpen)
        .method("Kill", &EnemyAIVorna::Kill)
        .method("KillMy", &EnemyAIVorna::KillMy)
        .method("DeactText", &EnemyAIVorna::DeactText);
}

void EnemyAIVorna::onStart() {
    Col_ = object().getComponent<ash::Collider>();
    difficulty_ = houseDifficulty();
    SpawnEnemy();
    LookAt = object().getComponent<ash::render::HeadLookAt>();
    if (Player) FPS = Player->object().getComponent<FirstPersonController>();
    if (!Player) reportMissing("Player", "is not set; she cannot chase or catch anyone");
    else if (!FPS) reportMissing("Player", "carries no FirstPersonController; she cannot catch the player");
    // Her speeds follow the stored difficulty, which knows a fifth step.
    static constexpr float speeds[] = {2.95f, 3.5f, 4.5f, 6.5f, 7};
    static constexpr float anims[] = {1.25f, 1.75f, 2.75f, 3.25f, 3.75f};
    int diff = PrefKeys::Diff.read(prefs());
    if (diff < 1 || diff > 5) diff = kNormalDifficulty;
    maxSpeed = speeds[diff - 1];
    maxAnim = anims[diff - 1];
}

ash::audio::AudioSource* EnemyAIVorna::ownSource() {
    auto* src = object().getComponent<ash::audio::AudioSource>();
    if (!src) reportMissing("AudioSource", "is missing on her object; the jumpscare and the blow are silent");
    return src;
}

ash::SceneObject* EnemyAIVorna::text() const {
    const std::size_t slot = difficultySlot(difficulty_);
    if (slot < Text.size() && Text[slot]) return Text[slot].get();
    reportMissing("Text", "has no message for this difficulty; none is shown");
    return nullptr;
}

// ---- contacts ------------------------------------------------------------------------------

void EnemyAIVorna::onTriggerStay(ash::Collider& other) {
    const ash::SceneObject& o = other.object();
    if (o.hasTag("electric") && !isKilled && !shockedThisStep_) {
        shockedThisStep_ = true;
        Shock += time().delta();
    }
    if (o.hasTag("Player") && FPS && FPS->canControl && isLookingPlayer && !isStop && !isKilled) catchPlayer(true);
    if (o.hasTag("beartrap")) isBearTrapNear = true;
}

void EnemyAIVorna::onTriggerEnd(ash::Collider& other) {
    if (other.object().hasTag("beartrap")) isBearTrapNear = false;
}

void EnemyAIVorna::onContactStay(const ash::Contact& contact) {
    if (!contact.object || !contact.object->hasTag("Player")) return;
    if (!FPS || !FPS->canControl || !isLookingPlayer || isStop || isKilled) return;
    if (!GameController::Instance || !(GameController::Instance->Health > 0)) return;
    catchPlayer(false);
}

void EnemyAIVorna::catchPlayer(bool throughTrigger) {
    isStop = true;
    if (throughTrigger) SeePlayer = false;
    FPS->canControl = false;
    isJumpscareActive_ = true;
    // Nothing stands between the player and her face.
    if (HUD) HUD->setActive(false);
    if (throughTrigger && FPS->isCrouching) FPS->StandUp();
    if (auto* src = ownSource()) {
        if (Jumpscare) src->setClip(Jumpscare);
        else reportMissing("Jumpscare", "is not set; the catch has no sting");
        src->play();
    }
    if (Anim) Anim->play("Hit");
    if (Player) RotateTowards(Player->position());
    callLater("Kill", kKillDelay);
}

void EnemyAIVorna::RotateTowards(ash::Vec3 position) {
    ash::Vec3 d = position - transform().position();
    d.y = 0;
    if (glm::dot(d, d) < 1e-10f) return;
    const float t = std::clamp(time().delta() * kCatchTurn, 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), ash::lookRotation(glm::normalize(d)), t));
}

void EnemyAIVorna::Kill() {
    if (GameController::Instance) GameController::Instance->Health = -1;
    if (auto* src = ownSource()) {
        if (Hit) src->setClip(Hit);
        else reportMissing("Hit", "is not set; the death has no blow");
        src->play();
    }
}

// ---- per frame -----------------------------------------------------------------------------

void EnemyAIVorna::jumpscareCamera(float dt) {
    ash::render::Camera* cam = FPS ? FPS->playerCamera.get() : nullptr;
    if (!cam) {
        reportMissing("Player", "has no player camera; the jumpscare cannot take the view");
        return;
    }
    const float t = std::clamp(1 - std::exp(-cameraLerpSpeed_ * dt), 0.0f, 1.0f);
    if (!LookTransform) {
        cam->fieldOfView += (kJumpscareFov - cam->fieldOfView) * t;
        reportMissing("LookTransform", "is not set; the camera does not turn to her face");
        return;
    }
    ash::Transform& ct = cam->transform();
    const ash::Vec3 d = LookTransform->position() - ct.position();
    // The view closes in until her face fills it.
    cam->fieldOfView += (jumpscareFov(glm::length(d)) - cam->fieldOfView) * t;
    if (glm::dot(d, d) < 1e-10f) return;
    const float s = std::clamp(dt * cameraLerpSpeed_, 0.0f, 1.0f);
    ct.setRotation(glm::slerp(ct.rotation(), ash::lookRotation(glm::normalize(d)), s));
}

float EnemyAIVorna::jumpscareFov(float distance) {
    if (!(distance > 0)) return kJumpscareFov;
    const float fov = glm::degrees(2 * std::atan(kFaceFrame * 0.5f / distance));
    return std::clamp(fov, kMinJumpscareFov, kJumpscareFov);
}

void EnemyAIVorna::onFrame() {
    const float dt = time().delta();
    if (isJumpscareActive_) jumpscareCamera(dt);
    if (Col_) Col_->setEnabled(!isKilled);

    if (Shock > kShockLimit) {
        if (Anim) Anim->crossFade(arrowHitName);
        isKilled = true;
        callLater("KillMy", kKnockDelay);
        Shock = 0;
        SeePlayer = false;
    }
    if (isKilled) SeePlayer = false;
    // A search that begins (her own, or a trap's alarm) waits its full 4.5 s once she stands
    // still: a patrol wait left pending from before would cut it short.
    if (isHeared && !wasHeared_) cancelCall("NewNav");
    wasHeared_ = isHeared;

    if (!Agent) {
        reportMissing("Agent", "is not set; she does not move");
        return;
    }
    const float speedNow = glm::length(Agent->velocity());
    const bool free = !Agent->isStopped() && !Agent->isWaitingAtDoor() && !Agent->pathPending();
    standing_ = (free && speedNow < 0.05f) ? standing_ + dt : 0;
    if (arrived() && !isStop && !SeePlayer && speedNow < 0.1f) WaitNav();

    doors();
    Agent->setStopped(isStop || isOpeningDoor || isKilled);
    if (isStop || isKilled) return;

    if (SeePlayer || isHeared) {
        if (Anim) Anim->setSpeed("Walk", maxAnim);
        Speed_ = maxSpeed;
    } else {
        if (Anim) Anim->setSpeed("Walk", kWalkAnim);
        Speed_ = WalkSpeed_;
    }
    Agent->speed = Speed_;

    if (SeePlayer) {
        Timer_ -= dt;
        if (Timer_ < 0) {
            SeePlayer = isLookingPlayer;
            Timer_ = kChaseRecheck;
        }
        if (LookAt) LookAt->setEnabled(true);
        WasSee_ = true;
        isHeared = false;
        if (Player) Agent->setDestination(Player->position());
        if (Anim) Anim->crossFade(speedNow < 0.1f ? "idle" : "Walk");
    } else {
        SeePlayer = isLookingPlayer;
        if (LookAt) LookAt->setEnabled(false);
        if (WasSee_) {
            // Lost: search the spot where she stands.
            WasSee_ = false;
            isHeared = true;
            if (HearObject) {
                HearObject->setPosition(transform().position());
                Target = HearObject.get();
            } else {
                reportMissing("HearObject", "is not set; she searches nowhere");
            }
        } else if (isHeared && HearObject) {
            Target = HearObject.get();
        }
        if (Target) Agent->setDestination(Target->position());
        else reportMissing("Target", "is not set; she has nowhere to walk");
        if (Anim) Anim->crossFade(speedNow >= 0.1f ? "Walk" : (isHeared ? "Look" : "idle"));
    }
}

void EnemyAIVorna::doors() {
    if (!Ray) {
        reportMissing("Ray", "is not set; she opens no doors");
        return;
    }
    const ash::Transform& r = Ray->transform();
    auto& physics = scene().service<ash::PhysicsWorld>();
    auto hit = physics.raycast(r.position(), r.forward(), kDoorRay, Layer);
    if (!hit) hit = physics.raycast(r.position(), r.right(), kSideRay, Layer);
    if (!hit) hit = physics.raycast(r.position(), -r.right(), kSideRay, Layer);
    EnemyDoor met;
    if (hit && hit->object && hit->object->hasTag("doorRclosed")) met = EnemyDoor::on(*hit->object);
    if (met && met == refused_ && met.isLocked()) met = {};  // given up on: she walks her way
    if (!met) {
        cancelCall("TryOpen");
        isOpeningDoor = false;
        return;
    }
    Door_ = met;
    if (Door_.isClosed()) {
        // One attempt at a time, 2.25 s after her rays first met the door without a break.
        if (!isCallPending("TryOpen")) callLater("TryOpen", kDoorWait);
        isOpeningDoor = true;
    } else {
        isOpeningDoor = false;
        cancelCall("TryOpen");
    }
}

void EnemyAIVorna::TryOpen() {
    cancelCall("TryOpen");
    if (!Door_ || !Door_.isClosed()) return;
    if (!Door_.isLocked()) {
        Door_.OpenDoor();
        return;
    }
    // A lock she cannot open must not hold her for ever: she stops waiting at this door (its
    // navigation door is locked too, so her paths go round it) and walks on.
    refused_ = Door_;
    isOpeningDoor = false;
    if (!SeePlayer && !isCallPending("NewNav")) callLater("NewNav", 0);
}

// ---- patrol and search ---------------------------------------------------------------------

bool EnemyAIVorna::arrived() const {
    return Agent->remainingDistance() <= Agent->stoppingDistance + kArriveSlack || standing_ >= kStandArrive;
}

void EnemyAIVorna::WaitNav() {
    if (arrived() && glm::length(Agent->velocity()) < 0.5f && !isCallPending("NewNav"))
        callLater("NewNav", kPatrolWait);
}

void EnemyAIVorna::NewNav() {
    if (Agent && glm::length(Agent->velocity()) >= 0.5f) return;
    if (isHeared) {
        Trap();
        if (!VornaVoice.empty() && Anim) {
            if (auto* voice = Anim->object().getComponent<ash::audio::AudioSource>()) {
                const auto& clip = VornaVoice[std::size_t(random().range(0, int(VornaVoice.size())))];
                if (clip) {
                    voice->setClip(clip);
                    voice->play();
                }
            } else {
                reportMissing("Anim", "has no audio source on its object; her voice lines are silent");
            }
        }
        isHeared = false;
    }
    std::vector<ash::Transform*> points;
    for (const auto& n : Nav)
        if (n) points.push_back(n.get());
    if (points.empty()) {
        reportMissing("Nav", "holds no patrol point; she stays where she is");
        return;
    }
    Target = points[std::size_t(random().range(0, int(points.size())))];
}

void EnemyAIVorna::Trap() {
    if (isBearTrapNear) return;
    if (random().range(0, 3) != 2) return;  // one search in three
    const bool nightmare = PrefKeys::Nightmare.on(prefs());
    const ash::Ref<ash::SceneObject>& tmpl = nightmare ? BearTrapNM : BearTrap;
    if (!tmpl) {
        reportMissing(nightmare ? "BearTrapNM" : "BearTrap", "is not set; no trap is laid");
        return;
    }
    if (!BearTrapSP) {
        reportMissing("BearTrapSP", "is not set; no trap is laid");
        return;
    }
    scene().instantiate(*tmpl, BearTrapSP->position(), BearTrapSP->rotation()).setActive(true);
    ++trapsLaid_;
}

// ---- spawning and knock-out ----------------------------------------------------------------

void EnemyAIVorna::SpawnEnemy() {
    std::vector<ash::Transform*> points;
    for (const auto& s : Spawn)
        if (s) points.push_back(s.get());
    if (points.empty() && !isKilled) return;  // she stays where the scene put her
    isKilled = false;
    if (Anim) Anim->object().setActive(true);
    if (RagdollTemp_) scene().destroy(*RagdollTemp_);
    RagdollTemp_ = nullptr;
    if (points.empty()) {
        // No spawn point: she gets up where she fell.
        reportMissing("Spawn", "holds no spawn point; she comes back where she fell");
        return;
    }
    ash::Transform* p = points[std::size_t(random().range(0, int(points.size())))];
    transform().setPositionAndRotation(p->position(), p->rotation());
    if (Agent) Agent->warp(p->position());
}

void EnemyAIVorna::KillMy() {
    if (Anim) Anim->object().setActive(false);
    if (ash::SceneObject* t = text()) t->setActive(true);
    if (!Ragdoll)
        reportMissing("Ragdoll", "is not set; no limp body is left");
    else if (!RagdollSP)
        reportMissing("RagdollSP", "is not set; no limp body is left");
    else
    {
        RagdollTemp_ = &scene().instantiate(*Ragdoll, RagdollSP->position(), RagdollSP->rotation());
        RagdollTemp_->setActive(true);  // templates wait inactive in the scene
    }
    callLater("SpawnEnemy", byDifficulty<float>(difficulty_, {120, 60, 30, 15}));
    callLater("DeactText", kTextTime);
}

void EnemyAIVorna::DeactText() {
    if (ash::SceneObject* t = text()) t->setActive(false);
}

}  // namespace ashgrove
