#pragma once
// Everything of the navigation module in one include.
#include <ash/nav/NavAgent.h>
#include <ash/nav/NavDoor.h>
#include <ash/nav/NavMesh.h>
#include <ash/nav/NavMeshSettings.h>
#include <ash/nav/NavPath.h>

namespace ash {
class Runtime;
namespace nav {
// Registers the navigation component kinds; safe to call again.
void install(Runtime& rt);
}  // namespace nav
}  // namespace ash
