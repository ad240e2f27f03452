#pragma once
// The apparition: waits at home, then after a random wait stands a few metres from the player,
// always facing them. Her spot is snapped to the navigation mesh (inside the house, never in a
// wall), hovering at her home height above the floor found there. LookThaelis sends her home.
#include <ash/core/Core.h>

namespace ashgrove {

class EnemyAIThaelis : public ash::Behaviour {
    ASH_COMPONENT(EnemyAIThaelis, ash::Behaviour)
public:
    static constexpr int kPlacementTries = 8;
    static constexpr float kSnapSlack = 1.0f;  // how far the mesh may move a drawn spot

    ash::Vec3 StartPos{0};
    ash::Ref<ash::Transform> targetObject;
    float minDistance = 2;
    float maxDistance = 9;
    float teleportInterval = 5;

    void TeleportAgain();
    // One placement near the target; false when no spot on the mesh was found (she stays).
    bool TeleportNearObject();
    int teleports() const { return teleports_; }

protected:
    void onStart() override;
    void onAfterFrame() override;

private:
    ash::Routine TeleportRoutine();
    void RotateTowards(const ash::Transform& target);
    ash::RoutineId routine_{};
    float hover_ = 0;  // her home height above the mesh
    bool hoverKnown_ = false;
    int teleports_ = 0;
};

}  // namespace ashgrove
