/*
 * Moves a figure from its start position to random spots around a target and turns it towards that
 * target after each frame. onStart picks the interval, records StartPos and then starts a routine
 * that loops between a random wait and one placement attempt. StartPos must be recorded first,
 * because it gives both the hover height and the place TeleportAgain returns to. TeleportAgain
 * also restarts the routine, so a full wait follows it.
 */
#include "Scripts/EnemyAIThaelis.h"

#include "Scripts/DifficultyTable.h"
#include "Scripts/GameController.h"

#include <ash/core/Random.h>
#include <ash/nav/NavMesh.h>
#include <ash/physics/PhysicsBody.h>

#include <cmath>

namespace ashgrove {

namespace {
constexpr float kDefaultHover = 1.0f;  // home off the mesh: her pivot chest high above the floor
constexpr float kFloorBand = 1.5f;     // a spot on another floor than the target's is refused
}  // namespace

void EnemyAIThaelis::describe(ash::TypeBuilder<EnemyAIThaelis>& t) {
    t.field("targetObject", &EnemyAIThaelis::targetObject)
        .field("minDistance", &EnemyAIThaelis::minDistance)
        .field("maxDistance", &EnemyAIThaelis::maxDistance)
        .field("teleportInterval", &EnemyAIThaelis::teleportInterval)
        .state("StartPos", &EnemyAIThaelis::StartPos)
        .state("teleports", &EnemyAIThaelis::teleports_)
        .method("TeleportAgain", &EnemyAIThaelis::TeleportAgain);
}

void EnemyAIThaelis::onStart() {
    const int diff = houseDifficulty();
    teleportInterval = byDifficulty<float>(diff, {60, 50, 40, 35});
    StartPos = transform().position();
    routine_ = startRoutine(TeleportRoutine());
}

ash::Routine EnemyAIThaelis::TeleportRoutine() {
    for (;;) {
        // An interval of 60 waits between 54.5 and 70 s, one of 35 between 29.5 and 45 s.
        co_await ash::waitSeconds(random().range(teleportInterval - 5.5f, teleportInterval + 10));
        TeleportNearObject();
    }
}

bool EnemyAIThaelis::TeleportNearObject() {
    if (!targetObject) {
        reportMissing("targetObject", "is not set; she stays at home");
        return false;
    }
    auto& nav = scene().service<ash::NavMesh>();
    if (!nav.ensureBaked()) {
        reportMissing("navigation mesh", "could not be made; she stays where she is rather than in a wall");
        return false;
    }
    // Measured once and from StartPos, not from the current position, so the height cannot drift
    // from one teleport to the next.
    if (!hoverKnown_) {
        hoverKnown_ = true;
        auto home = nav.nearestPoint(StartPos);
        hover_ = home ? StartPos.y - home->y : kDefaultHover;
    }
    const ash::Vec3 t = targetObject->position();
    for (int i = 0; i < kPlacementTries; ++i) {
        const float d = random().range(minDistance, maxDistance);
        const float a = random().range(0.0f, glm::two_pi<float>());
        const ash::Vec3 want{t.x + d * std::cos(a), t.y, t.z + d * std::sin(a)};
        // Only a spot on the walkable floor of the target's storey: never in a wall, a closed
        // room's void or outside the house.
        auto p = nav.nearestPoint(want);
        // A draw snapped 0.6 sideways and 0.2 up passes; one snapped 1.2 sideways is refused and
        // another is drawn.
        if (!p || glm::length(ash::Vec2(p->x - want.x, p->z - want.z)) > kSnapSlack || std::abs(p->y - t.y) > kFloorBand)
            continue;
        transform().setPosition({p->x, p->y + hover_, p->z});
        ++teleports_;
        return true;
    }
    return false;
}

void EnemyAIThaelis::onAfterFrame() {
    if (targetObject) RotateTowards(*targetObject);
}

void EnemyAIThaelis::RotateTowards(const ash::Transform& target) {
    ash::Vec3 d = target.position() - transform().position();
    d.y = 0;
    // Directly above or below the target there is no heading to compute, so the last rotation
    // stays.
    if (glm::dot(d, d) < 1e-10f) return;
    transform().setRotation(ash::eulerDegrees({0, glm::degrees(std::atan2(d.x, d.z)), 0}));
}

void EnemyAIThaelis::TeleportAgain() {
    transform().setPosition(StartPos);
    if (auto* rb = object().getComponent<ash::PhysicsBody>()) rb->setVelocity(ash::Vec3(0));
    // Without this stop the old loop would keep running beside the new one, and routine_ could no
    // longer reach it.
    stopRoutine(routine_);
    routine_ = startRoutine(TeleportRoutine());
}

}  // namespace ashgrove
