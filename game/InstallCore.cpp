// Registers the game core's component kinds: the controller, the event hub, the inventory,
// the drop keys, the enemy parts the controller reads and what the death shows.
#include "Scripts/DeathSequence.h"
#include "Scripts/DropItems.h"
#include "Scripts/EnemyAI.h"
#include "Scripts/EventManager.h"
#include "Scripts/GameController.h"
#include "Scripts/Inventory.h"
#include "Scripts/LookThaelis.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/core/Runtime.h>

namespace ashgrove {

void installCore(ash::Runtime& rt) {
    (void)rt;
    auto& reg = ash::Registry::global();
    reg.add<EventManager>();
    reg.add<EnemyAI>();
    reg.add<EnemyAIVorna>();
    reg.add<LookThaelis>();
    reg.add<Inventory>();
    reg.add<DropItems>();
    reg.add<GameController>();
    reg.add<DeathScreen>();
    reg.add<DeathCamera>();
}

}  // namespace ashgrove
