// Registers the game core's component kinds: the controller, the event hub, the inventory,
// the drop keys and the enemy parts the controller reads.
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
    reg.add<EventManager, ash::Behaviour>("EventManager");
    reg.add<EnemyAI, ash::Behaviour>("EnemyAI");
    reg.add<EnemyAIVorna, ash::Behaviour>("EnemyAIVorna");
    reg.add<LookThaelis, ash::Behaviour>("LookThaelis");
    reg.add<Inventory, ash::Behaviour>("Inventory");
    reg.add<DropItems, ash::Behaviour>("DropItems");
    reg.add<GameController, ash::Behaviour>("GameController");
}

}  // namespace ashgrove
