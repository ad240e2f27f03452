// Registers the kinds of keys, books, tools, doors, the electric gun, bear traps and the exit's
// extra locks.
#include "Scripts/ElectricGunShoot.h"
#include "Scripts/EnterDoor.h"
#include "Scripts/ExtraLocksController.h"
#include "Scripts/HouseMap.h"
#include "Scripts/HudDisplay.h"
#include "Scripts/OpenCloseDoors.h"
#include "Scripts/TakeController.h"
#include "Scripts/TakeItems.h"
#include "Scripts/UnlockDoor.h"
#include "Vorna/Beartrap.h"

#include <ash/core/Runtime.h>

namespace ashgrove {

void installItems(ash::Runtime& rt) {
    (void)rt;
    auto& reg = ash::Registry::global();
    reg.add<TakeController>();
    reg.add<TakeItems>();
    reg.add<OpenCloseDoors>();
    reg.add<EnterDoor>();
    reg.add<NewBehaviourScript>();
    reg.add<ElectricGunShoot>();
    reg.add<Beartrap>();
    reg.add<ExtraLocksController>();
    reg.add<HudDisplay>();
    reg.add<MapFloor>();
    reg.add<HouseMap>();
}

}  // namespace ashgrove
