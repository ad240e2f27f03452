#include "Scripts/EnemyAI.h"

#include "Scripts/DifficultyTable.h"
#include "Scripts/EventManager.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/core/Random.h>
#include <ash/log/Log.h>
#include <ash/nav/NavAgent.h>
#include <ash/nav/NavPath.h>
#include <ash/physics/Collider.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/render/HeadLookAt.h>
#include <ash/time/Time.h>

#include <cmath>

namespace ashgrove {

void EnemyAI::describe(ash::TypeBuilder<EnemyAI>& t) {
    t.field("SeeSound", &EnemyAI::SeeSound)
        .field("Text", &EnemyAI::Text)
        .field("yellowRay", &EnemyAI::yellowRay)
        .field("isStopped", &EnemyAI::isStopped)
        .field("Ragdoll", &EnemyAI::Ragdoll)
        .field("RagdollSP", &EnemyAI::RagdollSP)
        .field("Target", &EnemyAI::Target)
        .field("Player", &EnemyAI::Player)
        .field("Navs", &EnemyAI::Navs)
        .field("Spawn", &EnemyAI::Spawn)
        .field("Agent", &EnemyAI::Agent)
        .field("AttackDistance", &EnemyAI::AttackDistance)
        .field("AnimHolder", &EnemyAI::AnimHolder)
        .field("WalkAnimName", &EnemyAI::WalkAnimName)
        .field("IdleAnimName", &EnemyAI::IdleAnimName)
        .field("AttackAnimName", &EnemyAI::AttackAnimName)
        .field("ShockAnimName", &EnemyAI::ShockAnimName)
        .field("LookAt", &EnemyAI::LookAt)
        .field("myLayer", &EnemyAI::myLayer)
        .state("isLookingPlayer", &EnemyAI::isLookingPlayer)
        .state("SeePlayer", &EnemyAI::SeePlayer)
        .state("gameIsOver", &EnemyAI::gameIsOver_)
        .state("isKilled", &EnemyAI::isKilled_)
        .state("isAttacking", &EnemyAI::isAttacking_)
        .state("isOpeningDoor", &EnemyAI::isOpeningDoor_)
        .state("Shock", &EnemyAI::Shock_)
        .state("Timer", &EnemyAI::Timer_)
        .state("diffMoveSpeed", &EnemyAI::diffMoveSpeed_)
        .state("diffAnimSpeed", &EnemyAI::diffAnimSpeed_)
        .state("RagdollTemp", &EnemyAI::RagdollTemp_)
        .method("NewNav", &EnemyAI::NewNav)
        .method("OpenDoor", &EnemyAI::OpenDoor)
        .method("Kill", &EnemyAI::Kill)
        .method("DeactText", &EnemyAI::DeactText)
        .method("Respawn", &EnemyAI::Respawn);
}

void EnemyAI::onStart() {
    Col_ = object().getComponent<ash::Collider>();
    difficulty_ = houseDifficulty();
    diffMoveSpeed_ = byDifficulty<float>(difficulty_, {2.75f, 3.25f, 4, 6});
    diffAnimSpeed_ = byDifficulty<float>(difficulty_, {1.25f, 1.75f, 2.5f, 3});
    knockOutTime_ = byDifficulty<float>(difficulty_, {120, 60, 30, 15});
    ash::SceneObject& marker = scene().create("TempAI");
    marker.transform().setPosition(transform().position());
    Temp_ = &marker.transform();
}

void EnemyAI::onEnabled() { EventManager::OnGameOverEvent.subscribe(this, [this] { GameIsOver(); }); }
void EnemyAI::onDisabled() { EventManager::OnGameOverEvent.unsubscribe(this); }

void EnemyAI::GameIsOver() { gameIsOver_ = true; }

void EnemyAI::onTriggerStay(ash::Collider& other) {
    // Beam exposures add up and never decay.
    if (!other.object().hasTag("electricshoot") || isKilled_ || shockedThisStep_) return;
    shockedThisStep_ = true;
    Shock_ += time().delta();
}

void EnemyAI::NewNav() {
    cancelCall("NewNav");
    std::vector<ash::Transform*> points;
    for (const auto& n : Navs)
        if (n) points.push_back(n.get());
    if (points.empty()) {
        reportMissing("Navs", "holds no patrol point; the chaser stays where it is");
        return;
    }
    Target = points[std::size_t(random().range(0, int(points.size())))];
}

void EnemyAI::WaitNav() { callLater("NewNav", random().range(kWaitMin, kWaitMax)); }

ash::SceneObject* EnemyAI::text() const {
    const std::size_t slot = difficultySlot(difficulty_);
    if (slot < Text.size() && Text[slot]) return Text[slot].get();
    reportMissing("Text", "has no message for this difficulty; none is shown");
    return nullptr;
}

void EnemyAI::onFrame() {
    const float dt = time().delta();
    if (Col_) Col_->setEnabled(!isKilled_);
    if (LookAt) LookAt->setEnabled(SeePlayer && !isKilled_);
    if (Agent) Agent->setStopped(isStopped || isOpeningDoor_ || isKilled_ || gameIsOver_);

    if (Shock_ > kShockLimit) {
        isKilled_ = true;
        callLater("Kill", kKillDelay);
        if (AnimHolder) AnimHolder->crossFade(ShockAnimName);
        Shock_ = 0;
    }

    CheckDoorInFront();

    if (SeePlayer) {
        if (isKilled_ || gameIsOver_) SeePlayer = false;
        if (!wasSee_) {
            if (SeeSound) SeeSound->setActive(true);
            Timer_ = kChaseMin;
            wasSee_ = true;
        }
        Timer_ -= dt;
        if (Timer_ < 0) {
            SeePlayer = isLookingPlayer && !isKilled_ && !gameIsOver_;
            Timer_ = kChaseRecheck;
        }
        if (Agent) Agent->speed = diffMoveSpeed_;
        if (AnimHolder) AnimHolder->setSpeed(WalkAnimName, diffAnimSpeed_);
        if (Player) Target = Player;
    } else {
        SeePlayer = isLookingPlayer && !isKilled_ && !gameIsOver_;
        if (Agent) Agent->speed = kPatrolSpeed;
        if (AnimHolder) AnimHolder->setSpeed(WalkAnimName, kPatrolAnimSpeed);
        if (wasSee_) {
            // The chase is over: stop at this spot, then patrol again after the usual wait.
            if (SeeSound) SeeSound->setActive(false);
            if (Temp_) {
                Temp_->setPosition(transform().position());
                Target = Temp_.get();
            }
            wasSee_ = false;
        }
    }

    if (!Agent || !Target) return;  // reported by the door check
    Agent->setDestination(Target->position());
    agentVelocity_ = glm::length(Agent->velocity());
    const bool free = !Agent->isStopped() && !Agent->isWaitingAtDoor() && !Agent->pathPending();
    standing_ = (free && agentVelocity_ < 0.05f) ? standing_ + dt : 0;
    const bool arrived = Agent->remainingDistance() <= Agent->stoppingDistance + kArriveSlack || standing_ >= kStandArrive;
    if (arrived && !isCallPending("NewNav")) WaitNav();

    isAttacking_ = false;
    if (Agent->remainingDistance() <= AttackDistance && SeePlayer && !isKilled_) {
        const FirstPersonController* fps = nullptr;
        if (GameController::Instance && GameController::Instance->Player)
            fps = GameController::Instance->Player->getComponent<FirstPersonController>();
        isAttacking_ = !(fps && fps->PlayerInHole);
    }

    if (Player && glm::distance(Player->position(), transform().position()) < kFaceDistance) {
        if (isKilled_) return;
        RotateTowards(*Player);
    }
    if (isKilled_ || !AnimHolder) return;
    if (isAttacking_)
        AnimHolder->crossFade(AttackAnimName);
    else
        AnimHolder->crossFade(agentVelocity_ > 0.01f ? WalkAnimName : IdleAnimName);
}

void EnemyAI::RotateTowards(const ash::Transform& target) {
    ash::Vec3 d = target.position() - transform().position();
    d.y = 0;
    if (glm::dot(d, d) < 1e-10f) return;
    transform().setRotation(ash::eulerDegrees({0, glm::degrees(std::atan2(d.x, d.z)), 0}));
}

void EnemyAI::doorLog(int state) {
    // Logged when the answer changes, not in every frame the ray meets the door.
    if (state == doorLogState_) return;
    doorLogState_ = state;
    if (state == 1) ash::log::debug("Kapının yakınından geçen bir yol YOK! Kapıyı açma.");
    if (state == 2) ash::log::debug("Kapının yakınından geçen bir yol var, kapı açılabilir.");
}

bool EnemyAI::IsPathNearDoor(ash::Vec3 doorPosition, float maxDistance) const {
    ash::NavPath path;
    if (!Agent->computePath(Target->position(), path)) return false;
    for (const ash::Vec3& c : path.corners)
        if (glm::distance(c, doorPosition) <= maxDistance) return true;
    return false;
}

void EnemyAI::CheckDoorInFront() {
    if (!Target || !Agent) {
        if (!nullLogged_) ash::log::error("Target veya Agent NULL!");
        nullLogged_ = true;
        if (!Target) reportMissing("Target", "is not set; the chaser does not move");
        if (!Agent) reportMissing("Agent", "is not set; the chaser does not move");
        return;
    }
    nullLogged_ = false;
    if (!yellowRay) {
        reportMissing("yellowRay", "is not set; the chaser opens no doors");
        return;
    }
    const ash::Transform& ray = yellowRay->transform();
    const ash::Vec3 origin = ray.position();
    auto& physics = scene().service<ash::PhysicsWorld>();
    auto hit = physics.raycast(origin, ray.forward(), kDoorRay, myLayer);
    if (!hit) hit = physics.raycast(origin, ash::vec::right, kSideRay, myLayer);
    if (!hit) hit = physics.raycast(origin, -ash::vec::right, kSideRay, myLayer);
    const bool doorTagged = hit && hit->object && (hit->object->hasTag("doorRclosed") || hit->object->hasTag("doorLocked"));
    if (!doorTagged) {
        // Nothing door-like ahead: a door it waited for that has opened (or gone) holds it no more.
        if (isOpeningDoor_ && (!door_ || !door_.isClosed())) isOpeningDoor_ = false;
        doorLog(0);
        return;
    }
    door_ = EnemyDoor::on(*hit->object);
    if (!door_) return;  // a door it cannot open (a one-way door the player opens): walked by
    if (!IsPathNearDoor(door_.object()->transform().position(), kDoorNearPath) || door_.isLocked()) {
        doorLog(1);
        isOpeningDoor_ = false;
        cancelCall("OpenDoor");
    } else {
        doorLog(2);
        isOpeningDoor_ = door_.isClosed();
        if (!isCallPending("OpenDoor")) callLater("OpenDoor", kDoorWait);
    }
}

void EnemyAI::OpenDoor() {
    cancelCall("OpenDoor");
    // Never through a lock; and a door found open already no longer holds it.
    if (door_ && door_.isClosed() && !door_.isLocked()) door_.OpenDoor();
    isOpeningDoor_ = false;
}

void EnemyAI::Kill() {
    if (!Ragdoll)
        reportMissing("Ragdoll", "is not set; no limp body is left");
    else if (!RagdollSP)
        reportMissing("RagdollSP", "is not set; no limp body is left");
    else
    {
        // Templates are kept inactive in the scene: the copy is switched on where it falls.
        RagdollTemp_ = &scene().instantiate(*Ragdoll, RagdollSP->position(), RagdollSP->rotation());
        RagdollTemp_->setActive(true);
    }
    if (ash::SceneObject* t = text()) t->setActive(true);
    if (AnimHolder) AnimHolder->object().setActive(false);
    SeePlayer = false;
    isLookingPlayer = false;
    callLater("Respawn", knockOutTime_);
    callLater("DeactText", kTextTime);
}

void EnemyAI::DeactText() {
    if (ash::SceneObject* t = text()) t->setActive(false);
}

void EnemyAI::Respawn() {
    if (RagdollTemp_) scene().destroy(*RagdollTemp_);
    RagdollTemp_ = nullptr;
    cancelCall("Respawn");
    SeePlayer = false;
    isLookingPlayer = false;
    std::vector<ash::Transform*> points;
    for (const auto& s : Spawn)
        if (s) points.push_back(s.get());
    if (points.empty()) {
        reportMissing("Spawn", "holds no spawn point; the chaser comes back where it fell");
    } else {
        const ash::Vec3 at = points[std::size_t(random().range(0, int(points.size())))]->position();
        if (!Agent || !Agent->warp(at)) transform().setPosition(at);
    }
    isKilled_ = false;
    if (AnimHolder) AnimHolder->object().setActive(true);
}

}  // namespace ashgrove
