#pragma once
// The main antagonist's brain. She spawns at a random point, patrols with a pause of 4.5 s at
// each point, chases while her eye sees the player, searches where she lost them (and where a
// bear trap caught them), may lay a trap and says a voice line when a search ends, opens
// closed unlocked doors her rays meet, catches the player in a jumpscare (her camera takes
// over; 0.8 s later the player dies), and is knocked out by the beam or a live "electric"
// collider, coming back at a spawn point after the difficulty's time.
#include "Scripts/EnemyDoor.h"

#include <ash/core/Core.h>

#include <memory>
#include <string>
#include <vector>

namespace ash {
class Collider;
class NavAgent;
namespace anim {
class AnimationPlayer;
}
namespace audio {
struct AudioClip;
class AudioSource;
}  // namespace audio
namespace render {
class HeadLookAt;
}
}  // namespace ash

namespace ashgrove {

class FirstPersonController;

class EnemyAIVorna : public ash::Behaviour {
    ASH_COMPONENT(EnemyAIVorna, ash::Behaviour)
public:
    static constexpr float kWalkSpeed = 2.2f, kWalkAnim = 0.85f;
    static constexpr float kPatrolWait = 4.5f;
    static constexpr float kChaseRecheck = 7.25f;
    static constexpr float kShockLimit = 1.5f;
    static constexpr float kKillDelay = 0.8f;     // from the catch to the death
    static constexpr float kKnockDelay = 2.5f;    // from the shock to the limp body
    static constexpr float kTextTime = 3;
    static constexpr float kDoorWait = 2.25f;
    static constexpr float kDoorRay = 2.25f, kSideRay = 1;
    static constexpr float kJumpscareFov = 52.5f;   // the widest the catch's view gets
    static constexpr float kMinJumpscareFov = 8.0f;
    static constexpr float kFaceFrame = 0.34f;     // metres of her face the catch's view takes in
    static constexpr float kCatchTurn = 15;       // the catch turns her frame time x this of the way
    // A braking agent may halt a few centimetres short of its stopping distance: still arrived.
    static constexpr float kArriveSlack = 0.1f;
    // Standing this long, free to walk, at the end of a path that cannot reach its destination
    // (a spot off the floor, a sealed room) also counts as arrived, so the patrol goes on.
    static constexpr float kStandArrive = 1.0f;

    // Editor-set.
    std::vector<ash::Ref<ash::SceneObject>> Text;
    // The catch's view: wide enough for kFaceFrame of her face at `distance`, within the limits.
    static float jumpscareFov(float distance);
    std::string arrowHitName = "Shock";
    std::shared_ptr<ash::audio::AudioClip> Hit;        // the death blow
    std::shared_ptr<ash::audio::AudioClip> Jumpscare;  // the sting of the catch
    ash::Ref<ash::Transform> LookTransform;            // her face
    ash::Ref<ash::SceneObject> HUD;                    // hidden while her face fills the view
    ash::Ref<ash::SceneObject> Ragdoll;
    ash::Ref<ash::Transform> RagdollSP;
    ash::Ref<ash::Transform> BearTrapSP;
    ash::Ref<ash::SceneObject> BearTrap;
    ash::Ref<ash::SceneObject> BearTrapNM;
    ash::Ref<ash::Transform> HearObject;
    ash::Ref<ash::Transform> Player;
    std::vector<std::shared_ptr<ash::audio::AudioClip>> VornaVoice;
    std::vector<ash::Ref<ash::Transform>> Nav;
    std::vector<ash::Ref<ash::Transform>> Spawn;
    ash::Ref<ash::anim::AnimationPlayer> Anim;
    ash::Ref<ash::NavAgent> Agent;
    ash::LayerMask Layer{};
    ash::Ref<ash::Transform> Ray;
    float maxSpeed = 3.5f;
    float maxAnim = 1.75f;

    // Public run-time state.
    bool SeePlayer = false;
    bool isLookingPlayer = false;
    bool isKilled = false;
    bool isStop = false;
    bool isHeared = false;
    bool isOpeningDoor = false;
    bool isBearTrapNear = false;
    float Shock = 0;
    ash::Ref<ash::Transform> Target;
    ash::Ref<FirstPersonController> FPS;
    ash::Ref<ash::render::HeadLookAt> LookAt;

    void NewNav();
    void SpawnEnemy();

    bool isJumpscareActive() const { return isJumpscareActive_; }
    ash::SceneObject* ragdollCopy() const { return RagdollTemp_.get(); }
    float Timer() const { return Timer_; }
    int trapsLaid() const { return trapsLaid_; }

protected:
    void onStart() override;
    void onFrame() override;
    void onTriggerStay(ash::Collider& other) override;
    void onTriggerEnd(ash::Collider& other) override;
    void onContactStay(const ash::Contact& contact) override;
    void onFixedStep() override { shockedThisStep_ = false; }

private:
    void WaitNav();
    bool arrived() const;
    void Trap();
    void TryOpen();
    void Kill();
    void KillMy();
    void DeactText();
    void RotateTowards(ash::Vec3 position);
    void catchPlayer(bool throughTrigger);
    void jumpscareCamera(float dt);
    void doors();
    ash::SceneObject* text() const;
    ash::audio::AudioSource* ownSource();

    ash::Ref<ash::SceneObject> RagdollTemp_;
    float WalkSpeed_ = kWalkSpeed;
    float Speed_ = kWalkSpeed;
    bool isJumpscareActive_ = false;
    float cameraLerpSpeed_ = 18;
    EnemyDoor Door_;
    EnemyDoor refused_;  // a locked door she gave up on: it holds her no more while locked
    bool WasSee_ = false;
    float Timer_ = 0;
    int difficulty_ = 2;
    int trapsLaid_ = 0;
    ash::Ref<ash::Collider> Col_;
    bool shockedThisStep_ = false;  // a live collider counts once a step
    bool wasHeared_ = false;
    float standing_ = 0;  // seconds the agent has stood still while free to walk
};

}  // namespace ashgrove
