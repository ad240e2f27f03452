/*
 * Registers the core component kinds, then the navigation ones, in the global registry.
 */
#include <ash/core/Core.h>
#include <ash/nav/Nav.h>

namespace ash::nav {

void install(Runtime&) {
    registerCoreComponents();
    Registry& r = Registry::global();
    r.add<NavMeshSettings>();
    r.add<NavAgent>();
    r.add<NavDoor>();
}

}  // namespace ash::nav
