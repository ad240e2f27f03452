#pragma once
// The chasing enemy's brain (Mom, Baby). It patrols between random points with a wait of 4 to
// 7 s at each, chases the player while its eye reports sight (at least 8 s, then re-checked
// every 7.25 s), attacks close up, opens closed unlocked doors on its way, is knocked out by
// the electric gun's beam into a limp body and comes back at a spawn point, and stops for good
// at game over. The blow itself is dealt by the hand's Hit component from the attack clip.
#include "Scripts/EnemyDoor.h"

#include <ash/core/Core.h>

#include <string>
#include <vector>

namespace ash {
class Collider;
class NavAgent;
namespace anim {
class AnimationPlayer;
}
namespace render {
class HeadLookAt;
}
}  // namespace ash

namespace ashgrove {

class EnemyAI : public ash::Behaviour {
    ASH_COMPONENT(EnemyAI, ash::Behaviour)
public:
    static constexpr float kChaseMin = 8;         // a chase lasts at least this long
    static constexpr float kChaseRecheck = 7.25f; // then the sight is asked again this often
    static constexpr float kPatrolSpeed = 2, kPatrolAnimSpeed = 0.85f;
    static constexpr float kWaitMin = 4, kWaitMax = 7;  // at a patrol point
    static constexpr float kShockLimit = 1.25f;   // seconds of beam contact that knock it out
    static constexpr float kKillDelay = 2.5f;     // from the shock to the limp body
    static constexpr float kTextTime = 3;
    static constexpr float kDoorWait = 2;         // standing before a door it opens
    static constexpr float kFaceDistance = 2.5f;
    static constexpr float kDoorRay = 2.25f, kSideRay = 1, kDoorNearPath = 2;
    // A braking agent may halt a few centimetres short of its stopping distance: still arrived.
    static constexpr float kArriveSlack = 0.1f;
    // Standing this long, free to walk, at the end of a path that cannot reach its destination
    // (a spot off the floor, a sealed room) also counts as arrived, so the patrol goes on.
    static constexpr float kStandArrive = 1.0f;

    // Editor-set.
    ash::Ref<ash::SceneObject> SeeSound;
    std::vector<ash::Ref<ash::SceneObject>> Text;  // one message per difficulty
    ash::Ref<ash::SceneObject> yellowRay;
    bool isStopped = false;
    ash::Ref<ash::SceneObject> Ragdoll;            // template of the limp body
    ash::Ref<ash::Transform> RagdollSP;
    ash::Ref<ash::Transform> Target;
    ash::Ref<ash::Transform> Player;
    std::vector<ash::Ref<ash::Transform>> Navs;
    std::vector<ash::Ref<ash::Transform>> Spawn;
    ash::Ref<ash::NavAgent> Agent;
    float AttackDistance = 1.5f;
    ash::Ref<ash::anim::AnimationPlayer> AnimHolder;
    std::string WalkAnimName = "Walk", IdleAnimName = "Idle", AttackAnimName = "Attack", ShockAnimName = "Shock";
    ash::Ref<ash::render::HeadLookAt> LookAt;
    ash::LayerMask myLayer{};

    // Run-time state other parts read and write.
    bool isLookingPlayer = false;  // the eye's answer
    bool SeePlayer = false;        // chasing

    bool isKilled() const { return isKilled_; }
    bool isAttacking() const { return isAttacking_; }
    bool isOpeningDoor() const { return isOpeningDoor_; }
    float Shock() const { return Shock_; }
    float Timer() const { return Timer_; }
    bool gameIsOver() const { return gameIsOver_; }
    ash::SceneObject* ragdollCopy() const { return RagdollTemp_.get(); }
    ash::Transform* tempMarker() const { return Temp_.get(); }

    void NewNav();

protected:
    void onStart() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;
    void onTriggerStay(ash::Collider& other) override;
    void onFixedStep() override { shockedThisStep_ = false; }

private:
    void WaitNav();
    void OpenDoor();
    void Kill();
    void DeactText();
    void Respawn();
    void GameIsOver();
    void CheckDoorInFront();
    bool IsPathNearDoor(ash::Vec3 doorPosition, float maxDistance) const;
    void RotateTowards(const ash::Transform& target);
    ash::SceneObject* text() const;  // this difficulty's knock-out message, if there is one
    void doorLog(int state);

    bool gameIsOver_ = false;
    EnemyDoor door_;
    float diffMoveSpeed_ = 3.25f;
    float diffAnimSpeed_ = 1.75f;
    float knockOutTime_ = 60;
    bool wasSee_ = false;
    bool isKilled_ = false;
    bool isAttacking_ = false;
    bool isOpeningDoor_ = false;
    ash::Ref<ash::SceneObject> RagdollTemp_;
    ash::Ref<ash::Transform> Temp_;
    float agentVelocity_ = 0;
    ash::Ref<ash::Collider> Col_;
    float Shock_ = 0;
    float Timer_ = 1;
    int difficulty_ = 2;
    int doorLogState_ = 0;
    bool nullLogged_ = false;
    bool shockedThisStep_ = false;
    float standing_ = 0;  // seconds the agent has stood still while free to walk  // the beam counts once a step, however many of its colliders it touches  // "Target veya Agent NULL!" logged since they went missing  // the door check's last logged answer: 0 none, 1 no path, 2 path
};

}  // namespace ashgrove
