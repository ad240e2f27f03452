#include "Scripts/Hit.h"

#include "Scripts/DifficultyTable.h"
#include "Scripts/GameController.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/core/Random.h>
#include <ash/physics/Collider.h>

#include <algorithm>

namespace ashgrove {

void Hit::describe(ash::TypeBuilder<Hit>& t) {
    t.field("CameraShake", &Hit::CameraShake)
        .field("HitUI", &Hit::HitUI)
        .state("isHit", &Hit::isHit)
        .state("decreaseHealth", &Hit::decreaseHealth_)
        .method("Beat", &Hit::Beat)
        .method("Del", &Hit::Del);
}

void Hit::onStart() {
    const int diff = houseDifficulty();
    decreaseHealth_ = byDifficulty<float>(diff, {25, 35, 40, 50});
}

void Hit::Beat() {
    if (!isHit) return;  // the player left the hand's reach: a miss
    if (HitUI)
        HitUI->setActive(true);
    else
        reportMissing("HitUI", "is not set; the blow shows no overlay");
    if (GameController::Instance) {
        // A blow never heals, whatever the table holds.
        const float loss = std::max(0.0f, random().range(decreaseHealth_ - kBelow, decreaseHealth_ + kAbove));
        GameController::Instance->Health -= loss;
    }
    if (CameraShake)
        CameraShake->play("Shake");
    else
        reportMissing("CameraShake", "is not set; the blow does not shake the camera");
    // Each blow keeps the overlay for its own half second: an earlier blow's pending hide goes.
    cancelCall("Del");
    callLater("Del", kOverlayTime);
}

void Hit::Del() {
    if (HitUI) HitUI->setActive(false);
}

}  // namespace ashgrove
