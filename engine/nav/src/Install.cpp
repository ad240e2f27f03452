#include <ash/core/Core.h>
#include <ash/nav/Nav.h>

namespace ash::nav {

void install(Runtime&) {
    registerCoreComponents();
    Registry& r = Registry::global();
    r.add<NavMeshSettings, Component>("NavMeshSettings");
    r.add<NavAgent, Component>("NavAgent");
    r.add<NavDoor, Component>("NavDoor");
}

}  // namespace ash::nav
