#include "Scripts/EnemyEye.h"

#include "Scripts/DifficultyTable.h"
#include "Scripts/EnemyAI.h"
#include "Scripts/GameController.h"

#include <ash/physics/PhysicsWorld.h>
#include <ash/render/Camera.h>

namespace ashgrove {

void EnemyEye::describe(ash::TypeBuilder<EnemyEye>& t) {
    t.field("layerMask", &EnemyEye::layerMask)
        .field("myTransform", &EnemyEye::myTransform)
        .field("target", &EnemyEye::target)
        .field("cam", &EnemyEye::cam)
        .field("enemy", &EnemyEye::enemy)
        .field("seeRange", &EnemyEye::seeRange)
        .state("seeDistance", &EnemyEye::seeDistance_)
        .state("sees", &EnemyEye::sees_);
}

void EnemyEye::onStart() {
    const int diff = houseDifficulty();
    seeRange = byDifficulty<float>(diff, {250, 450, 550, 650});
    // The near one of the two ranges is the one that counts.
    seeDistance_ = seeRange / 10 - 5.5f;
}

bool EnemyEye::test() {
    const ash::Vec3 eye = myTransform->position();
    const ash::Vec3 at = target->position();
    if (!(glm::distance(eye, at) < seeRange)) return false;
    if (!(glm::distance(transform().position(), at) < seeDistance_)) return false;
    // In the eye's picture at all? Cheap, and most of the time the player is not, so the line
    // below is cast only when it can matter.
    if (!cam->inView(at)) return false;
    // Only the player's own collider answers: a line that hits nothing (the target point
    // outside every collider) counts as not seen, so no stale sighting is kept.
    auto hit = scene().service<ash::PhysicsWorld>().linecast(eye, at, layerMask);
    return hit && hit->object && hit->object->hasTag("Player");
}

void EnemyEye::onFrame() {
    const bool ready = myTransform && target && cam;
    if (!myTransform) reportMissing("myTransform", "is not set; the chaser sees nothing");
    if (!target) reportMissing("target", "is not set; the chaser sees nothing");
    if (!cam) reportMissing("cam", "is not set; the chaser sees nothing");
    EnemyAI* brain = enemy ? enemy->getComponent<EnemyAI>() : nullptr;
    if (!enemy)
        reportMissing("enemy", "is not set; the sight is written nowhere");
    else if (!brain)
        reportMissing("enemy", "carries no EnemyAI; the sight is written nowhere");
    sees_ = ready && test();
    if (brain) brain->isLookingPlayer = sees_;
}

}  // namespace ashgrove
