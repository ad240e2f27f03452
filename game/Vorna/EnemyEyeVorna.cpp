/*
 * Each frame takes the view range from the stored difficulty, runs the sight test, hands the
 * answer to her brain and then updates the roar. The brain's SeePlayer comes back the other way:
 * the roar is hidden only when the test fails and that flag is down too. Without a brain nothing
 * is tested; without an eye transform or a target the answer is false.
 */
#include "Vorna/EnemyEyeVorna.h"

#include "Scripts/DifficultyTable.h"
#include "Scripts/PrefKeys.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/physics/PhysicsWorld.h>

#include <algorithm>
#include <cmath>

namespace ashgrove {

void EnemyEyeVorna::describe(ash::TypeBuilder<EnemyEyeVorna>& t) {
    t.field("target", &EnemyEyeVorna::target)
        .field("viewDistance", &EnemyEyeVorna::viewDistance)
        .field("viewAngle", &EnemyEyeVorna::viewAngle)
        .field("Roar", &EnemyEyeVorna::Roar)
        .field("myTransform", &EnemyEyeVorna::myTransform)
        .field("ObstacleMask", &EnemyEyeVorna::ObstacleMask)
        .field("vorna", &EnemyEyeVorna::vorna)
        .field("isSeen", &EnemyEyeVorna::isSeen)
        .state("wasSee", &EnemyEyeVorna::wasSee_);
}

void EnemyEyeVorna::onEnabled() {
    // isSeen is cleared as it is used, so one set flag asks for one NewNav and the next enabling
    // does nothing.
    if (isSeen && target && target->object().activeSelf() && vorna) {
        isSeen = false;
        vorna->NewNav();
    }
}

// Needs myTransform and target set; onFrame checks both before it calls.
bool EnemyEyeVorna::sightTest() {
    const ash::Vec3 eye = myTransform->position();
    const ash::Vec3 at = target->position();
    const ash::Vec3 to = at - eye;
    const float len = glm::length(to);
    // A target right at the eye gets a zero direction instead of a division by zero; the angle
    // then stays 0 and passes the cone test.
    const ash::Vec3 dir = len > 0.00001f ? to / len : ash::Vec3(0);
    const ash::Vec3 fwd = myTransform->forward();
    const double lengths = double(glm::length(dir)) * double(glm::length(fwd));
    float angle = 0;
    if (lengths >= 1e-15) {
        // Rounding can push the cosine just past 1, where acos gives NaN.
        const double c = std::clamp(double(glm::dot(dir, fwd)) / lengths, -1.0, 1.0);
        angle = float(std::acos(c)) * 57.29578f;
    }
    // Half the opening lies on each side: 45 admits angles below 22.5 degrees.
    if (!(angle < viewAngle / 2)) return false;
    // The range counts from this object, while the angle and the ray start at myTransform.
    if (!(glm::distance(transform().position(), at) < viewDistance)) return false;
    // The ray last: the cheap tests above rule out most frames.
    return !scene().service<ash::PhysicsWorld>().raycast(eye, dir, len, ObstacleMask);
}

void EnemyEyeVorna::onFrame() {
    if (!vorna) {
        reportMissing("vorna", "is not set; her sight is written nowhere");
        return;
    }
    viewDistance = byDifficulty<float>(PrefKeys::Diff.read(prefs()), {32.5f, 45, 55, 61});
    bool sees = false;
    if (!myTransform) reportMissing("myTransform", "is not set; she sees nothing");
    if (!target) reportMissing("target", "is not set; she sees nothing");
    if (myTransform && target) sees = sightTest();
    vorna->isLookingPlayer = sees;
    // The roar stays shown while she sees the player, so whatever it holds plays on instead
    // of restarting in every frame she stands (caught, or knocked out) with the player in view.
    if (sees) {
        wasSee_ = true;
        if (Roar && !Roar->activeSelf()) Roar->setActive(true);
    } else if (wasSee_ && !vorna->SeePlayer) {
        if (Roar) Roar->setActive(false);
        wasSee_ = false;
    }
}

}  // namespace ashgrove
