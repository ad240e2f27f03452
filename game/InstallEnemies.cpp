// Registers the enemies' kinds: the eyes, the Vorna parts, the apparition and the effects of
// blows and contacts. The brains the game controller reads (EnemyAI, EnemyAIVorna,
// LookThaelis) are registered with the core.
#include "Scripts/EnemyAIThaelis.h"
#include "Scripts/EnemyEye.h"
#include "Scripts/FlyHit.h"
#include "Scripts/HandTrigger.h"
#include "Scripts/Hit.h"
#include "Scripts/HitFlyMom.h"
#include "Scripts/RagdollFallEnemy.h"
#include "Scripts/ScareTrigger.h"
#include "Vorna/EnemyEyeVorna.h"
#include "Vorna/hitElectric.h"

#include <ash/core/Runtime.h>

namespace ashgrove {

void installEnemies(ash::Runtime& rt) {
    (void)rt;
    auto& reg = ash::Registry::global();
    reg.add<EnemyEye>();
    reg.add<EnemyEyeVorna>();
    reg.add<hitElectric>();
    reg.add<EnemyAIThaelis>();
    reg.add<Hit>();
    reg.add<HandTrigger>();
    reg.add<HitFlyMom>();
    reg.add<FlyHit>();
    reg.add<RagdollFallEnemy>();
    reg.add<ScareTrigger>();
}

}  // namespace ashgrove
